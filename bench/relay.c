// SPDX-License-Identifier: MIT
/* bench_relay: the least a program can do to carry the device's motion to
 * an X application, the floor the daemon's delivery is measured against.
 * A blocking read of the line (in canonical mode, as the daemon has it), the
 * packet framing, and one client message sent and flushed per motion packet,
 * always to the same window.
 *
 *   bench_relay PORT WINDOW      (the display from $DISPLAY)
 */
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "qrvxcm.h"

/* The line as the daemon sets it up: 9600 baud, 8N1, canonical input ending
 * at a carriage return, no echo, XON/XOFF both ways. */
static int OpenLine(const char* path)
{
    struct termios t;
    int fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || tcgetattr(fd, &t) != 0)
        return -1;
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
    return tcsetattr(fd, TCSANOW, &t) == 0 ? fd : -1;
}

/* The device's escapes: "^Q", "^S", "^M" and "^^" stand for XON, XOFF,
 * carriage return and "^". Returns the decoded length; -1 for a broken escape. */
static int Decode(const unsigned char* in, int length, unsigned char* out)
{
    int o = 0;
    for (int i = 0; i < length; i++) {
        if (in[i] != '^' || i + 1 == length) {
            out[o++] = in[i];
            continue;
        }
        switch (in[++i]) {
        case 'Q': out[o++] = 0x11; break;
        case 'S': out[o++] = 0x13; break;
        case 'M': out[o++] = 0x0D; break;
        case '^': out[o++] = '^'; break;
        default: return -1;
        }
    }
    return o;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s PORT WINDOW\n", argv[0]);
        return 2;
    }
    const Window window = (Window)strtoul(argv[2], NULL, 0);
    const int fd = OpenLine(argv[1]);
    if (fd < 0) {
        fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], strerror(errno));
        return 1;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(display, QRV_XCM_MOTION, False);
    ev.xclient.format = 16;

    /* The device starts sending once it has been set up. */
    if (write(fd, "M\r", 2) != 2) {
        fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], strerror(errno));
        return 1;
    }
    unsigned char line[512];
    int have = 0;
    for (;;) {
        /* Canonical input: a read ends at a carriage return, or at a line
         * feed inside a packet; packets end at the carriage return only. */
        ssize_t n = read(fd, line + have, sizeof line - (size_t)have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        have += (int)n;
        unsigned char* end;
        while ((end = memchr(line, '\r', (size_t)have))) {
            unsigned char p[sizeof line];
            const int length = (int)(end - line) + 1;
            /* A motion packet: "D", the period word, six axes, carriage return. */
            if (Decode(line, length, p) == 16 && p[0] == 'D') {
                for (int i = 0; i < 6; i++)
                    ev.xclient.data.s[2 + i] = (short)((p[3 + 2 * i] << 8) | p[4 + 2 * i]);
                ev.xclient.data.s[8] = (short)((p[1] << 8) | p[2]);
                XSendEvent(display, window, False, NoEventMask, &ev);
                XFlush(display);
            }
            have -= length;
            memmove(line, line + length, (size_t)have);
        }
        if (have == (int)sizeof line)
            have = 0; /* no packet is this long: noise */
    }
}
