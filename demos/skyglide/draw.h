// SPDX-License-Identifier: MIT
// Turning skyglide's line lists into X segments: every shared corner into
// eye coordinates once, each line clipped to the depth slab and projected
// onto the window.
#pragma once

#include <X11/Xlib.h>
#include <array>
#include <vector>

#include "city.h"
#include "qrvmath.h"

namespace skyglide {

// Tunables of the picture.
inline constexpr double kHalfAngleDegrees = 0.05;  // f = 1 / tan of it
inline constexpr float kNearDepth = -40.0f, kFarDepth = -3500.0f;
inline constexpr int kMaxSegments = 5000;

// Qrv_drawSegments: the segments of one line list, drawn with one call.
struct Segments {
    std::array<XSegment, kMaxSegments> seg;
    int count = 0;
};

// Qrv_Persp: a point at depth -z lands f * x / -z from the centre.
void MakePerspective(QRV_Matrix persp);
// The whole projection of eye coordinates onto a window of the given side:
// perspective, y turned downwards, the centre in the middle.
void ScreenMatrix(QRV_Matrix out, const QRV_Matrix persp, int windowSize);

// DrawObject's arithmetic: the segments of the first n records seen through
// the view V and projected by the screen matrix M, appended to `out`.
void ProjectObject(const LinePoint* records, std::vector<UniqPoint>& uniq, int n, const QRV_Matrix V,
                   const QRV_Matrix M, Segments& out);

// Cuts a segment to the coordinates an X segment can hold; false when
// nothing of it is left.
bool FitSegment(float& x0, float& y0, float& x1, float& y1);

}  // namespace skyglide
