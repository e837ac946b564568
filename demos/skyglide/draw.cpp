// SPDX-License-Identifier: MIT
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace skyglide {

void MakePerspective(QRV_Matrix persp)
{
    // f is the cotangent of the half angle, and t is its inverse, the tangent.
    const float f = static_cast<float>(1.0 / std::tan(kHalfAngleDegrees * std::numbers::pi / 180.0));
    const float t = 1.0f / f;
    QRV_InitializeMatrix(persp, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -t, 0, 0, 0, 0);
}

void ScreenMatrix(QRV_Matrix out, const QRV_Matrix persp, int windowSize)
{
    QRV_Matrix mirrory, centre;
    QRV_MakeScaleMatrix(mirrory, 1, -1, 1);
    // The shift is half the window in x and y. For example, a 600-pixel window moves points by 300
    // in each direction.
    const QRV_Vector middle = {windowSize * 0.5f, windowSize * 0.5f, 0};
    QRV_MakeTranslationMatrix(centre, middle);
    QRV_Mult44x44(out, persp, mirrory);
    QRV_Mult44x44(out, out, centre);
}

bool FitSegment(float& x0, float& y0, float& x1, float& y1)
{
    // Liang-Barsky against the box of 16-bit coordinates.
    constexpr float lo = -32768.0f, hi = 32767.0f;
    const float dx = x1 - x0, dy = y1 - y0;
    float t0 = 0, t1 = 1;
    const float p[4] = {-dx, dx, -dy, dy};
    // p and q give, for each of the four edges, the direction of the segment and the start's
    // distance inside the edge. When p is 0 the segment runs parallel to that edge and is dropped
    // only if the start lies outside it. For example, from x0 = -40000 to x1 = 0, t0 is 7232 /
    // 40000 = 0.1808, so x0 becomes -32768.
    const float q[4] = {x0 - lo, hi - x0, y0 - lo, hi - y0};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // The start is saved so that both new ends are computed from the original start point. The
    // clamps keep rounding from pushing a value past the 16-bit range before the cast to short.
    const float sx = x0, sy = y0;
    if (t1 < 1) {
        x1 = std::clamp(sx + t1 * dx, lo, hi);
        y1 = std::clamp(sy + t1 * dy, lo, hi);
    }
    if (t0 > 0) {
        x0 = std::clamp(sx + t0 * dx, lo, hi);
        y0 = std::clamp(sy + t0 * dy, lo, hi);
    }
    return true;
}

void ProjectObject(const LinePoint* records, std::vector<UniqPoint>& uniq, int n, const QRV_Matrix V,
                   const QRV_Matrix M, Segments& out)
{
    // Each shared corner is transformed once per picture, and records then look up their corner's
    // eye position through uniq.
    for (UniqPoint& u : uniq) {
        const LinePoint& r = records[u.record];
        const QRV_Vector world = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
        QRV_MultFull14x44(u.eye, world, V);
    }
    if (n <= 0)
        return;
    const float* prev = uniq[records[0].uniq].eye;
    // Pen 0 records only move prev, and pen 1 records emit a segment from prev to the current
    // record. The walk stops once out reaches kMaxSegments.
    for (int i = 1; i < n && out.count < kMaxSegments; i++) {
        const float* cur = uniq[records[i].uniq].eye;
        if (records[i].pen == 1) {
            QRV_Vector a = {cur[0], cur[1], cur[2]}, b = {prev[0], prev[1], prev[2]};
            // Depth is clipped in eye space before M is applied, so points behind the eye never
            // reach the projection.
            if (QRV_ClipZ(a, b, kNearDepth, kFarDepth)) {
                QRV_MultFull14x44(a, a, M);
                QRV_MultFull14x44(b, b, M);
                if (FitSegment(b[0], b[1], a[0], a[1]))
                    out.seg[out.count++] = {static_cast<short>(b[0]), static_cast<short>(b[1]),
                                            static_cast<short>(a[0]), static_cast<short>(a[1])};
            }
        }
        prev = cur;
    }
}

}  // namespace skyglide
