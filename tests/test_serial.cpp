// SPDX-License-Identifier: MIT
// The serial line on a pseudo-terminal: how the port is set up, locked,
// read and written.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "harness.h"
#include "udcom.h"

using namespace qrvtest;

namespace {

struct SerialTest : ::testing::Test {
    PtyPair pty;
    UdDevInfo info{};

    void SetUp() override
    {
        UdComResetCommand();
        info.fd = -1;
        snprintf(info.devicePath, sizeof info.devicePath, "%s", pty.slavePath().c_str());
        ASSERT_EQ(UdComOpen(&info), 0);
        ASSERT_GE(info.fd, 0);
    }
    void TearDown() override
    {
        if (info.fd >= 0)
            UdComClose(&info);
    }
    void Write(const std::string& bytes) { EXPECT_EQ(UdComWrite(&info, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size())); }
};

TEST_F(SerialTest, LineIsSetUpExactly)
{
    termios t{};
    ASSERT_EQ(tcgetattr(info.fd, &t), 0);
    EXPECT_EQ(t.c_iflag, static_cast<tcflag_t>(IGNBRK | IGNPAR | IXON | IXOFF));
    EXPECT_EQ(t.c_oflag, 0u);
    EXPECT_EQ(t.c_lflag, static_cast<tcflag_t>(ICANON));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARENB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(t.c_cc[VERASE], 0);
    EXPECT_EQ(t.c_cc[VKILL], 0);
    EXPECT_EQ(t.c_cc[VEOF], 0);
    EXPECT_EQ(t.c_cc[VEOL], '\r');

    int flags = fcntl(info.fd, F_GETFL);
    EXPECT_TRUE(flags & O_NONBLOCK);
    EXPECT_EQ(flags & O_ACCMODE, O_RDWR);
}

TEST_F(SerialTest, SecondOpenerOfALockedPortExits)
{
    UdDevInfo other{};
    snprintf(other.devicePath, sizeof other.devicePath, "%s", pty.slavePath().c_str());
    EXPECT_EXIT(UdComOpen(&other), ::testing::ExitedWithCode(255), "");
}

// A lock is another process's: the second opener runs in a child.
TEST_F(SerialTest, LockedPortFailsTheOpenWhenAskedTo)
{
    pid_t pid = fork();
    if (pid == 0) {
        UdDevInfo other{};
        other.fd = -1;
        snprintf(other.devicePath, sizeof other.devicePath, "%s", pty.slavePath().c_str());
        UdComExitWhenLocked(0);
        int rc = UdComOpen(&other);
        _exit(rc == UD_COM_ERROR && UdComPortLocked() == 1 && other.fd == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// With writes queued the caller never waits: commands wait in a bounded
// queue and go out in order as the line's speed allows; a whole command
// beyond the queue's room is dropped, never a part of one.
TEST_F(SerialTest, QueuedWritesGoOutAtTheLinesSpeed)
{
    UdComQueueWrites(1);
    auto command = [](int n) {
        char text[16];
        snprintf(text, sizeof text, "C%05d\r", n);
        return std::string(text);
    };
    int accepted = 0;
    while (UdComWrite(&info, command(accepted).data(), 7) == 7)
        accepted++;
    EXPECT_GT(UdComPending(), 249);
    EXPECT_LE(UdComPending(), 256);
    EXPECT_EQ(UdComTakeDropped(), 1);
    EXPECT_EQ(UdComTakeDropped(), 0);

    std::string got;
    ASSERT_TRUE(WaitFor([&] {
        got += pty.read(1, 0ms);
        return UdComFlush() == 0;
    }));
    got += pty.read(static_cast<size_t>(accepted) * 7 - got.size(), 1s);
    std::string expected;
    for (int n = 0; n < accepted; n++)
        expected += command(n);
    EXPECT_TRUE(got == expected) << "in order, none cut: " << got.size() << " of " << expected.size() << " bytes";

    Write(command(99999));  // room again
    ASSERT_TRUE(WaitFor([&] { return UdComFlush() == 0; }));
    EXPECT_EQ(pty.read(7), command(99999));
    UdComQueueWrites(0);
}

TEST(Serial, MissingPortIsAComError)
{
    UdDevInfo info{};
    info.fd = -1;
    snprintf(info.devicePath, sizeof info.devicePath, "/nonexistent/tty");
    EXPECT_EQ(UdComOpen(&info), UD_COM_ERROR);
    EXPECT_EQ(info.fd, -1);
}

// What the device receives for each command: a beep pattern never ends in a
// lower-case letter on the line.
TEST_F(SerialTest, BeepCommandsAreCompleted)
{
    const std::string longLower = "B" + std::string(511, 'x') + std::string(88, 'Z') + "\r";  // 512th kept byte is 'x'
    const std::string longUpper = "B" + std::string(510, 'x') + "Y" + std::string(88, 'z') + "\r";  // 512th is 'Y'
    struct Case {
        std::string sent, received;
    } cases[] = {
        {"B\r", "B\r"},
        {"BCc\r", "BCcA\r"},
        {"BcC\r", "BcC\r"},
        {"\r", "\r"},
        {"Z\r", "Z\r"},
        {"Mabc\r", "Mabc\r"},
        {longLower, longLower.substr(0, longLower.size() - 1) + "A\r"},
        {longUpper, longUpper},
        {"BCc\rBCc\r", "BCcA\rBCcA\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.substr(0, 16));
        Write(c.sent);
        EXPECT_EQ(pty.read(c.received.size()), c.received);
    }
}

TEST_F(SerialTest, EmptyWriteSendsNothing)
{
    EXPECT_EQ(UdComWrite(&info, "x", 0), -1);
    EXPECT_EQ(UdComWrite(&info, "x", -5), -1);
    EXPECT_EQ(pty.read(1, 100ms), "");
}

// The line is canonical and ends at a carriage return: a read gives one
// whole packet or nothing.
TEST_F(SerialTest, ReadsWholePacketsOnly)
{
    char buf[128];
    EXPECT_EQ(UdComRead(&info, buf, sizeof buf), -1);
    pty.write("K12");
    EXPECT_EQ(UdComRead(&info, buf, sizeof buf), -1);
    pty.write("\rD");
    int n = -1;
    ASSERT_TRUE(WaitFor([&] { return (n = UdComRead(&info, buf, sizeof buf)) > 0; }));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "K12\r");
}

}  // namespace
