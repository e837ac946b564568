// SPDX-License-Identifier: MIT
// The daemon with "-evdev" where it cannot make its evdev devices (no
// uinput node, or a node that is none): it says so once, naming the remedy,
// and serves X applications as before, through the loss and return of the
// device. The devices themselves need a kernel with uinput (the system test).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "harness.h"
#include "ktsim.h"
#include "xclient.h"

using namespace qrvtest;

namespace {

struct EvdevDaemonTest : ::testing::Test {
    TempDir home;
    Xvfb x;
    void SetUp() override
    {
        std::filesystem::create_directories(home / "etc/Qorvane/Xdaemon/rc");
        std::filesystem::copy(QRV_SHIPPED_RC, home / "etc/Qorvane/Xdaemon/rc");
        WriteFile(home / ".qrvrc", "Application Buttons");  // the buttons go to the application
    }
    std::unique_ptr<Process> Start(const std::string& port, std::vector<std::string> options)
    {
        std::vector<std::string> argv{Program("kinetroped"), "-nb", "-d", port};
        argv.insert(argv.end(), options.begin(), options.end());
        return std::make_unique<Process>(
            argv, Process::Options{{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path()}});
    }
    // An application with the focus receives the device's motion and a button.
    void ExpectXDelivery(Ktsim& sim, Process& daemon)
    {
        Process app({Program("ktevents"), "--focus"}, {{x.env()}});
        XClient client(x.display());
        ASSERT_NE(client.daemonWindow(), 0u);
        ASSERT_TRUE(WaitFor([&] { return app.out().find("ready") != std::string::npos; })) << app.err();
        EXPECT_TRUE(WaitFor([&] {
            sim.play("motion 0 0 0 1 3 0\npress 1\nrelease 1\n");
            return app.out().find("motion") != std::string::npos && app.out().find("release 1") != std::string::npos;
        }))
            << app.out() << app.err() << daemon.err();
    }
};

TEST_F(EvdevDaemonTest, WithoutUinputTheRemedyOnceAndXAsBefore)
{
    auto sim = std::make_unique<Ktsim>(home, "K520");
    const std::string link = sim->link();
    auto daemon = Start(link, {"-evdev", "-evdev-scroll"});
    const std::string line = "Cannot open " + (home / "dev/uinput") +
                             " (No such file or directory): no evdev device for the Kinetrope; X applications are "
                             "served as before. To allow it: sudo Ktconfig udev " + link + " --uinput\n";
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find(line) != std::string::npos; })) << daemon->err();
    ExpectXDelivery(*sim, *daemon);

    // Lost and found again: the devices are tried again, the line not said again.
    sim->process().kill(SIGKILL);
    sim->process().wait();
    sim = std::make_unique<Ktsim>(home, "K520");
    ASSERT_TRUE(sim->waitReceived("\"\r", 2));
    ExpectXDelivery(*sim, *daemon);
    EXPECT_EQ(daemon->err(), line) << "one line, and nothing else without -e";
    EXPECT_TRUE(daemon->running());
}

// Started as root the daemon opens uinput at once and keeps the descriptor,
// for the devices it makes after giving root up. A node that is no uinput
// device fails at the making, said once; X goes on.
TEST_F(EvdevDaemonTest, AsRootTheUinputDescriptorIsKept)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    std::filesystem::create_directories(home / "dev");
    WriteFile(home / "dev/uinput", "");
    Ktsim sim(home, "K520");
    auto daemon = Start(sim.link(), {"-evdev"});
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("Could not make the evdev joystick") != std::string::npos; }))
        << daemon->err();
    EXPECT_EQ(daemon->err(), "Could not make the evdev joystick \"Kinetrope K520 XTR\" through " +
                                 (home / "dev/uinput") + ": Inappropriate ioctl for device\n");
    size_t open = 0;
    const std::string fds = "/proc/" + std::to_string(daemon->pid()) + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds))
        open += std::filesystem::read_symlink(fd.path()) == home / "dev/uinput";
    EXPECT_EQ(open, 1u) << "kept, and only one: the joystick's";
    ExpectXDelivery(sim, *daemon);
}

}  // namespace
