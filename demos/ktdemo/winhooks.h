// SPDX-License-Identifier: MIT
// What the viewer's frame asks of its front end, so that it could sit on
// another window system. The X front end (main.cpp) provides them.
#pragma once

void WinShowHelp();
// Records that a redraw is wanted.
void WinRedraw();
// Requests the end of the event loop.
void WinExit();
// Receives the frame's status texts.
void WinLogMessage(const char* text);
// Beeps the device, if beeping is on.
void WinBeep();
