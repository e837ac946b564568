// SPDX-License-Identifier: MIT
// The orbit model: turns a view about a centre by azimuth, elevation and
// distance, with the up vector the user chose.
#include "navdetail.h"

using namespace qrvmath;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kMaxElevation = 1.5533430f;  // 89 degrees

// The vectors become rows 0 to 2 of an identity, and row 3 has no translation.
Matrix Rows(const float a[3], const float b[3], const float c[3])
{
    Matrix r = Identity();
    for (int j = 0; j < 3; j++) {
        r.m[0][j] = a[j];
        r.m[1][j] = b[j];
        r.m[2][j] = c[j];
    }
    return r;
}

// The frame of the up vector, and the turn that takes y onto it.
Matrix UpFrame(QRV_Vector up)
{
    // Normalises the caller's up vector in place.
    QRV_NormalizeVector(up, up);
    const float yAxis[3] = {0, 1, 0};
    float side[3];
    QRV_CrossProduct(side, up, yAxis);
    // An up parallel to y gives a zero cross product, so side falls back to z, signed by up's y.
    if (QRV_VectorLength(side) == 0.0f) {
        side[0] = side[1] = 0;
        side[2] = up[1] > 0 ? 1.0f : -1.0f;
    }
    QRV_NormalizeVector(side, side);
    float fwd[3];
    QRV_CrossProduct(fwd, side, up);
    QRV_NormalizeVector(fwd, fwd);
    // The rows are up, forward and side; InvertMatrix transposes this block.
    Matrix b = Rows(up, fwd, side), bi;
    QRV_InvertMatrix(bi.m, b.m);

    // With row vectors, x maps to y and y to minus x: a quarter turn about z.
    static const QRV_Matrix z90 = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    float q[3], w[3];
    QRV_Mult13x33(q, yAxis, bi.m);
    QRV_Mult13x33(w, q, z90);
    const float zAxis[3] = {0, 0, 1};
    return Product(Product(bi, Rows(q, w, zAxis)), b);
}

}  // namespace

// For Y(a) then X(e), row 1 is (0, cos e, sin e) and m02/m22 is -tan a, so both angles read back
// while cos e > 0.
extern "C" void QRV_OrbitParametersFromMatrix(float* elevation, float* azimuth, float* distance, const QRV_Matrix m,
                                              const QRV_Vector, const QRV_MotionState*)
{
    *elevation = static_cast<float>(std::atan2(static_cast<double>(m[1][2]), static_cast<double>(m[1][1])));
    *azimuth = -static_cast<float>(std::atan2(static_cast<double>(m[0][2]), static_cast<double>(m[2][2])));
    *distance = m[3][2];
}

extern "C" int QRV_Orbit(QRV_Matrix out, const float m[7], const QRV_Matrix c, const QRV_Vector centre,
                         QRV_Vector up, int zoom, QRV_MotionState** state)
{
    QRV_MotionState* st = State(state);
    const int moved = Moved(m);
    float s = SafeScale(c);
    Matrix scaled;
    QRV_ScaleMatrix(scaled.m, c, 1.0f / s);
    // The previous call stored its centre as pivot, so this cancels the view's leading
    // translation; fi then cancels the up frame.
    Matrix n = Product(Translation(st->pivot[0], st->pivot[1], st->pivot[2]), scaled);

    Matrix f = UpFrame(up), fi;
    QRV_InvertMatrix(fi.m, f.m);
    Matrix p = Product(fi, n);
    float e, a, d;
    QRV_OrbitParametersFromMatrix(&e, &a, &d, p.m, centre, st);

    // The azimuth wraps into about [-pi, pi]: 3.2 becomes 3.2 - 6.283 = -3.083.
    a = a - (m[4] + m[0]) * m[6] * 1e-7f;
    if (a > kPi)
        a -= 2 * kPi;
    else if (a < -kPi)
        a += 2 * kPi;
    // Clamping to 89 degrees keeps cos e above 0, as the reading above needs.
    e = std::clamp(e + (m[1] - m[3]) * m[6] * 1e-7f, -kMaxElevation, kMaxElevation);
    // The step grows with distance: at d = -10 it is six times the step at 0.
    d = d + m[2] * m[6] * 4e-7f * (std::fabs(d * 0.5f) + 1.0f);
    if (d > 0)
        d = 0.0f;  // the centre is never behind the eye

    Matrix turnY, turnX;
    QRV_MakeYRotationMatrix(turnY.m, a);
    QRV_MakeXRotationMatrix(turnX.m, e);
    Matrix view = Product(Product(Product(Translation(-centre[0], -centre[1], -centre[2]), f), turnY), turnX);
    // Zoom changes the scale and leaves out the distance translation.
    if (zoom)
        s = s + m[2] * m[6] * 1e-7f * s;
    else
        view = Product(view, Translation(0, 0, d));

    QRV_ScaleMatrix(out, view.m, s);
    // Stores the centre as the next call's pivot and out's row 2 as the view direction.
    for (int j = 0; j < 3; j++) {
        st->viewDir[j] = out[2][j];
        st->pivot[j] = centre[j];
    }
    return moved;
}
