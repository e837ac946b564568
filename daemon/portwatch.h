// SPDX-License-Identifier: MIT
// Watching for a serial port to become usable while the daemon waits for
// it: a name appearing in the port's directory (udev making the link, an
// adapter plugged in) and the port's owner, mode or access list changing
// (udev giving it to the seat's user), seen in the directory of the device
// the port's name leads to.
#pragma once

// An inotify descriptor that becomes readable when the port at path may
// have become usable, or -1 when nothing of it can be watched.
int PortWatchOpen(const char* path);

// Takes what the watch has to say and watches the port itself once it is
// there (through a link, the file the link names).
void PortWatchDrain(int fd, const char* path);
