// The daemon with a device on the line: detection, the start beep, the lock
// on the port, and a device that goes away and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <unistd.h>

#include "harness.h"
#include "ktsim.h"
#include "procinfo.h"

using namespace qrvtest;

namespace {

const std::string kDaemon = Program("kinetroped");

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

struct DeviceDaemonTest : ::testing::Test {
    TempDir home;
    Xvfb x;
    std::unique_ptr<Process> Start(const Ktsim& sim, std::vector<std::string> options)
    {
        std::vector<std::string> argv{kDaemon, "-d", sim.link()};
        argv.insert(argv.end(), options.begin(), options.end());
        return std::make_unique<Process>(
            argv, Process::Options{{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path()}});
    }
};

TEST_F(DeviceDaemonTest, OpensTheDeviceAndBeeps)
{
    Ktsim sim(home, "K520");
    auto daemon = Start(sim, {"-debug"});
    ASSERT_TRUE(sim.waitReceived("BCcCcA\r")) << daemon->err();
    ASSERT_TRUE(WaitInLoop(*daemon));
    EXPECT_EQ(IndexOf(sim.received(), "hv\r"), -1);
    std::string log = daemon->err();
    EXPECT_NE(log.find("UdDev: Opening Kinetrope K520 device on serial port " + sim.link() + "\n\n"),
              std::string::npos);
    EXPECT_NE(log.find("UdDev: Kinetrope K520 opened\n"), std::string::npos);
    EXPECT_NE(log.find("UdDev: Beeping the device\n"), std::string::npos);

    // The device's packets are parsed in the loop: a second rest packet is
    // suppressed, which the device module reports.
    sim.play("rest\nrest\n");
    EXPECT_TRUE(WaitFor([&] { return daemon->err().find("UdDev: Unknown packetD") != std::string::npos; }));

    // The port is the daemon's: a probe ends at the lock step.
    Process ping({Program("ktping"), "-q", "-d", sim.link()});
    EXPECT_EQ(ping.wait(), 255);
    EXPECT_EQ(ping.out(), "");
    EXPECT_TRUE(daemon->running());
}

TEST_F(DeviceDaemonTest, LostDeviceIsLookedForAgain)
{
    auto sim = std::make_unique<Ktsim>(home, "K520");
    const std::string link = sim->link();
    auto daemon = Start(*sim, {"-e", "-debug"});
    ASSERT_TRUE(sim->waitReceived("BCcCcA\r")) << daemon->err();
    sim->process().kill(SIGKILL);  // the cable pulled: the link stays, the line hangs up
    sim->process().wait();

    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("Lost the device on serial port " + link + "\n") !=
                                     std::string::npos; }));
    ASSERT_TRUE(WaitInLoop(*daemon));
    // It waits on the display alone, and does not spin.
    Blocked b = BlockedIn(daemon->pid());
    EXPECT_EQ(b.arg0, static_cast<unsigned long>(SocketFd(daemon->pid()) + 1));
    long before = CpuTicks(daemon->pid());
    std::this_thread::sleep_for(1s);  // a measuring window, not a synchronisation
    long used = CpuTicks(daemon->pid()) - before;
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 20) << "more than 5% of a processor";

    sim = std::make_unique<Ktsim>(home, "K520");  // plugged in again, at the same path
    ASSERT_TRUE(sim->waitReceived("\"\r", 2));
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("UdCtl: Found the device again on serial port " + link) !=
                                     std::string::npos; }));
    sim->play("rest\nrest\n");
    EXPECT_TRUE(WaitFor([&] { return Count(daemon->err(), "UdDev: Unknown packetD") == 1; }));
    EXPECT_EQ(Count(daemon->err(), "Lost the device"), 1u);
    EXPECT_TRUE(daemon->running());
}

}  // namespace
