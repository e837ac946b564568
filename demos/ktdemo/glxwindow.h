// SPDX-License-Identifier: MIT
// The X side of ktdemo: a window with an OpenGL context on it, and the
// translation of key events into the frame's key codes.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

struct GlWindow {
    Display* display = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    GLXContext context = nullptr;
    bool doubleBuffered = false;

    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
};

// Makes the window at (0, 0) with the first visual that suits (RGBA double
// buffered, RGBA single buffered, colour index; depth buffers of 32, 16, 8
// and 4 bits) and makes its context current. nullptr when it worked, else
// the message for standard error.
const char* CreateOpenGLWindow(GlWindow& w, Display* display, int width, int height);

// The frame's code for a key event: Escape 0, digits and letters as the
// frame numbers them, other characters 256 plus their code; -1 for keys
// without a character.
int FrameKeyCode(XKeyEvent* event);
