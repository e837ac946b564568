// SPDX-License-Identifier: MIT
// skyglide's X front end: the window with its pixmap and colours, and the
// picture drawn into it.
#pragma once

#include <X11/Xlib.h>

#include "city.h"
#include "draw.h"
#include "flight.h"

namespace skyglide {

// Everything one picture needs.
struct Glider {
    Display* display = nullptr;
    Window window = 0;
    Pixmap buffer = 0;  // Qrv_mainBuffer, for double buffering
    GC gc = nullptr;
    int size = 0;  // Qrv_WindowSize: the window is a square of this side
    unsigned long white = 0, black = 0, grey = 0, green = 0;
    QRV_Matrix persp;  // Qrv_Persp
    City city;
    Flight flight;
    Segments segments;
};

// Window layout.
inline constexpr float kWindowShare = 0.8f;  // of the smaller root dimension
inline constexpr int kWindowX = 250, kWindowY = 0, kBorder = 1;
inline constexpr int kStatusX = 10, kStatusY = 20, kStatusStep = 20;

// Creates and maps the window with its window-manager properties, and its
// pixmap, GC and colours. Ends the program with status 1 when a hints
// record or a text property cannot be made.
void OpenGlider(Glider& g, Display* display);
void CloseGlider(Glider& g);

// The whole picture: buildings, ground and status lines, through the
// pixmap when double buffering.
void UpdateScreen(Glider& g);

}  // namespace skyglide
