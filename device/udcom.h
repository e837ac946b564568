// SPDX-License-Identifier: MIT
// The serial line: open and set up the port, non-blocking reads, byte-by-byte
// command writes, close, and millisecond sleeps. The family modules are the
// only callers.
#pragma once

#include "uddev.h"

// Opens info->devicePath and sets the line up (9600 8N1, XON/XOFF, canonical
// input ending at a carriage return). 0 with info->fd set, or UD_COM_ERROR.
// A port that another process holds locked ends this process with status -1,
// unless UdComExitWhenLocked(0) asked for UD_COM_ERROR instead.
int UdComOpen(UdDevInfo* info);

// Whether a locked port ends the process (1, the default: right for a
// program starting up) or fails the open (0: for a daemon looking for a
// device it lost, which tries again later).
void UdComExitWhenLocked(int exitWhenLocked);

// 1 when the last open failed because another program holds the port locked.
int UdComPortLocked();

// Closes info->fd; 0, or UD_COM_ERROR if the close fails. Modem lines stay as they are.
int UdComClose(UdDevInfo* info);

// One non-blocking read; the count read (at least 1), or -1 when nothing was there.
int UdComRead(UdDevInfo* info, void* buffer, int max);

// Waits until the line has input (or has hung up) or the milliseconds have
// passed; 1 when there is something for a read to find, else 0.
int UdComWaitInput(const UdDevInfo* info, int milliseconds);

// The line's clock, in milliseconds from an arbitrary start: what the
// detection's deadlines are counted on.
long long UdComClock();

// 1 once a read has found the line hung up or failing (the device unplugged,
// the simulator gone), until the next open; 0 otherwise. A line in that state
// stays readable forever, so callers must stop watching it.
int UdComLineLost();

// Writes count bytes one at a time through analyzed_write; count, or -1 for
// a count of 0 or less. With writes queued, -1 also for a command dropped
// because it does not fit behind the output already waiting.
int UdComWrite(UdDevInfo* info, const void* bytes, int count);

// Writes one byte, completing beep commands: at a carriage return that ends a
// command starting with "B" whose last kept byte is a lower-case letter, an
// "A" goes out first.
int analyzed_write(UdDevInfo* info, unsigned char byte);

// The daemon's loop must never wait for the line: with writes queued (1),
// each command joins a queue of 256 bytes that goes out as the line takes it
// (at the line's 9600 baud at most), and a whole command that does not fit
// behind what waits is dropped. Off (0, the default), every byte is written
// with a call of its own, waiting up to 200 ms for room.
void UdComQueueWrites(int on);
// Writes what waits as far as the line takes it; the bytes still waiting.
int UdComFlush();
int UdComPending();
// Commands dropped since the last call.
int UdComTakeDropped();

// Sleeps the given number of milliseconds; 0.
int UdSleep(int milliseconds);

// Forgets the command being written (for tests and after a port change).
void UdComResetCommand();
