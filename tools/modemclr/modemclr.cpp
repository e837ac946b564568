// SPDX-License-Identifier: MIT
// modemclr: clears the modem control lines of a serial port.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "qrvprogram.h"

int main(int argc, char** argv)
{
    const std::string usage = std::string("Usage: ") + argv[0] + " /dev/ttyX [-quiet]\n";
    qrv::AnswerHelpAndVersion(argc, argv, "modemclr", usage);
    // Exactly one argument, or a second that is "-quiet", passes; with three or more arguments no
    // word is checked.
    if (argc < 2 || (argc == 3 && strcmp(argv[2], "-quiet") != 0)) {
        fputs(usage.c_str(), stderr);
        return -1;
    }
    const bool quiet = argc > 2;  // "-quiet", or more arguments than that
    // O_NDELAY lets open return without waiting for carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal.
    int fd = open(argv[1], O_RDWR | O_NDELAY | O_NOCTTY);
    if (fd < 0) {
        fprintf(stderr, "Can't open %s\n", argv[1]);
        return -1;
    }
    int bits = 0;
    // If TIOCMGET fails, bits stays 0 and the program goes on.
    int rc = ioctl(fd, TIOCMGET, &bits);
    if (rc < 0) {
        printf("ioctl return: %d   \n", rc);
        perror("TIOCMGET");
    }
    if (!quiet)
        printf("Initial Status: %d 0x%x\n", bits, bits);

    // The mask holds every line read as set plus DTR and RTS, so TIOCMBIC drops all of them.
    int clear = bits | TIOCM_DTR | TIOCM_RTS;
    rc = ioctl(fd, TIOCMBIC, &clear);
    if (rc < 0) {
        printf("ioctl return: %d   \n", rc);
        perror("TIOCMBIC");
    }
    // Reset so that a failed second read prints 0.
    bits = 0;
    rc = ioctl(fd, TIOCMGET, &bits);
    if (rc < 0) {
        if (!quiet)
            printf("ioctl return: %d  \n ", rc);
        perror("TIOCMGET");
    }
    if (!quiet)
        printf("Exit Status: %d 0x%x\n", bits, bits);
    close(fd);
    return 0;
}
