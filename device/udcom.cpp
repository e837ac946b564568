// SPDX-License-Identifier: MIT
#include "udcom.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// The command being written, since its last carriage return. Process-wide:
// the daemon and the line tools have one port open at a time.
constexpr int kCommandMax = 512;
unsigned char command[kCommandMax];
int commandLength = 0;

int lineLost = 0;
int exitWhenLocked = 1;
int portLocked = 0;

// Output waiting for the line, in the daemon's loop (UdComQueueWrites): the
// port's one queue, served by UdComFlush as the line takes it: at 9600 baud
// (ten bits a byte), whatever the port itself would take. A pseudo-terminal
// takes any amount at once; the device at its end could not.
constexpr int kOutgoingMax = 256;
constexpr double kLineBytesPerSecond = 960;
unsigned char outgoing[kOutgoingMax];
int outgoingCount = 0;
int outgoingFd = -1;
int queueWrites = 0;
int droppedCommands = 0;
double lineAllowance = kOutgoingMax;  // bytes the line could have taken by now
std::chrono::steady_clock::time_point allowanceCounted;

// Modem-control requests are optional: a pseudo-terminal refuses them.
void RaiseDtrRts(int fd)
{
    int bits = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIS, &bits);
}

void SetLine(termios& t)
{
    t.c_iflag = IGNBRK | IGNPAR | IXON | IXOFF;
    t.c_oflag = 0;
    t.c_cflag = CS8 | CREAD | CLOCAL;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_lflag = ICANON;
    t.c_cc[VERASE] = 0;
    t.c_cc[VKILL] = 0;
    t.c_cc[VEOF] = 0;
    t.c_cc[VEOL] = '\r';
}

// The port is non-blocking: when its output queue is full (the device sent
// XOFF, or the line is backed up) wait a little for room instead of dropping
// a byte from the middle of a command.
constexpr int kWriteWaitMs = 200;

ssize_t WriteByte(int fd, unsigned char byte)
{
    for (;;) {
        ssize_t n = write(fd, &byte, 1);
        if (n >= 0 || (errno != EINTR && errno != EAGAIN))
            return n;
        if (errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, kWriteWaitMs) <= 0)
                return -1;
        }
    }
}

// One byte on the line, or queued for it.
ssize_t PutByte(int fd, unsigned char byte)
{
    if (!queueWrites)
        return WriteByte(fd, byte);
    if (fd != outgoingFd) {
        outgoingFd = fd;
        outgoingCount = 0;
    }
    if (outgoingCount == kOutgoingMax)
        return -1;
    outgoing[outgoingCount++] = byte;
    return 1;
}

void ForgetOutgoing(int fd)
{
    outgoingFd = fd;
    outgoingCount = 0;
}

}  // namespace

int UdComOpen(UdDevInfo* info)
{
    portLocked = 0;
    int fd = open(info->devicePath, O_RDWR | O_NDELAY | O_SYNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return UD_COM_ERROR;

    RaiseDtrRts(fd);
    portLocked = lockf(fd, F_TLOCK, 0) != 0;  // another program holds the device
    if (portLocked) {
        if (exitWhenLocked)
            exit(-1);
        close(fd);
        return UD_COM_ERROR;
    }
    RaiseDtrRts(fd);

    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        close(fd);
        return UD_COM_ERROR;
    }
    SetLine(t);
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        close(fd);
        return UD_COM_ERROR;
    }
    info->fd = fd;
    lineLost = 0;
    ForgetOutgoing(fd);
    return 0;
}

int UdComClose(UdDevInfo* info)
{
    if (info->fd == outgoingFd)
        ForgetOutgoing(-1);
    return close(info->fd) == 0 ? 0 : UD_COM_ERROR;
}

int UdComRead(UdDevInfo* info, void* buffer, int max)
{
    if (max <= 0)
        return -1;
    ssize_t n;
    do
        n = read(info->fd, buffer, static_cast<size_t>(max));
    while (n < 0 && errno == EINTR);
    // With end-of-file disabled, 0 means a hang-up; EAGAIN only "no data yet".
    if (n == 0 || (n < 0 && errno != EAGAIN))
        lineLost = 1;
    return n > 0 ? static_cast<int>(n) : -1;
}

int UdComWaitInput(const UdDevInfo* info, int milliseconds)
{
    const long long until = UdComClock() + milliseconds;
    pollfd p{info->fd, POLLIN, 0};
    for (;;) {
        int n = poll(&p, 1, std::max(milliseconds, 0));
        if (n >= 0 || errno != EINTR)
            return n > 0;
        milliseconds = static_cast<int>(until - UdComClock());
    }
}

long long UdComClock()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int analyzed_write(UdDevInfo* info, unsigned char byte)
{
    if (byte != '\r') {
        if (commandLength < kCommandMax)
            command[commandLength++] = byte;
    } else {
        if (commandLength > 0 && command[0] == 'B' && command[commandLength - 1] >= 'a' &&
            command[commandLength - 1] <= 'z')
            PutByte(info->fd, 'A');
        commandLength = 0;
    }
    return static_cast<int>(PutByte(info->fd, byte));
}

int UdComWrite(UdDevInfo* info, const void* bytes, int count)
{
    if (count <= 0)
        return -1;
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (queueWrites && info->fd == outgoingFd && outgoingCount > 0) {
        // Whole commands only: one that might not fit behind what waits
        // (each carriage return may bring an "A") is dropped.
        int needed = count + static_cast<int>(std::count(p, p + count, '\r'));
        if (outgoingCount + needed > kOutgoingMax) {
            droppedCommands++;
            return -1;
        }
    }
    for (int i = 0; i < count; i++)
        analyzed_write(info, p[i]);
    if (queueWrites)
        UdComFlush();
    return count;
}

int UdSleep(int milliseconds)
{
    // A microsecond sleep of milliseconds x 1000, resumed after signals.
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return 0;
}

void UdComQueueWrites(int on)
{
    queueWrites = on;
}

int UdComFlush()
{
    auto now = std::chrono::steady_clock::now();
    lineAllowance = std::min<double>(kOutgoingMax, lineAllowance + kLineBytesPerSecond *
                                                                       std::chrono::duration<double>(now - allowanceCounted).count());
    allowanceCounted = now;
    int n = std::min(outgoingCount, static_cast<int>(lineAllowance));
    if (n == 0)
        return outgoingCount;
    ssize_t sent;
    do
        sent = write(outgoingFd, outgoing, static_cast<size_t>(n));
    while (sent < 0 && errno == EINTR);
    if (sent < 0)
        sent = errno == EAGAIN ? 0 : outgoingCount;  // a line that is gone takes what waited for it
    std::memmove(outgoing, outgoing + sent, static_cast<size_t>(outgoingCount - sent));
    outgoingCount -= static_cast<int>(sent);
    lineAllowance -= static_cast<double>(sent);
    return outgoingCount;
}

int UdComPending()
{
    return outgoingCount;
}

int UdComTakeDropped()
{
    int n = droppedCommands;
    droppedCommands = 0;
    return n;
}

void UdComExitWhenLocked(int exit)
{
    exitWhenLocked = exit;
}

int UdComPortLocked()
{
    return portLocked;
}

int UdComLineLost()
{
    return lineLost;
}

void UdComResetCommand()
{
    commandLength = 0;
}
