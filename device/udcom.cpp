#include "udcom.h"

#include <cerrno>
#include <cstdlib>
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
    return 0;
}

int UdComClose(UdDevInfo* info)
{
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

int analyzed_write(UdDevInfo* info, unsigned char byte)
{
    if (byte != '\r') {
        if (commandLength < kCommandMax)
            command[commandLength++] = byte;
    } else {
        if (commandLength > 0 && command[0] == 'B' && command[commandLength - 1] >= 'a' &&
            command[commandLength - 1] <= 'z')
            WriteByte(info->fd, 'A');
        commandLength = 0;
    }
    return static_cast<int>(WriteByte(info->fd, byte));
}

int UdComWrite(UdDevInfo* info, const void* bytes, int count)
{
    if (count <= 0)
        return -1;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < count; i++)
        analyzed_write(info, p[i]);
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
