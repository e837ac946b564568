// SPDX-License-Identifier: MIT
// The object model: turns and moves a placement about a pivot point.
#include "navdetail.h"

using namespace qrvmath;

extern "C" int QRV_Object(QRV_Matrix out, float m[7], const QRV_Matrix c, const QRV_Vector p, int zoom,
                          QRV_MotionState** state)
{
    // The state is allocated on the first call, and its pivot starts at the origin.
    QRV_MotionState* st = State(state);
    const int moved = Moved(m);
    float s = SafeScale(c);

    Matrix n;
    // n is current at unit scale, with the translation divided by s too, then made orthonormal.
    QRV_ScaleMatrix(n.m, c, 1.0f / s);
    QRV_OrthoNormMatrix(n.m);

    // A pivot that moved since the last call is compensated here.
    const float q0[3] = {st->pivot[0], st->pivot[1], st->pivot[2]};
    const float minusQ0[3] = {-q0[0], -q0[1], -q0[2]};
    float v[3];
    QRV_Mult13x33(v, minusQ0, c);
    Matrix r1 = Product(Product(Translation(q0[0], q0[1], q0[2]), n), Translation(v[0], v[1], v[2]));

    const float pivot[3] = {p[0], p[1], p[2]};
    // Kept for the compensation at the top of the next call.
    std::memcpy(st->pivot, pivot, sizeof pivot);

    Matrix rotation, translation, turn;
    QRV_GetRotationMatrix(rotation.m, r1.m);
    QRV_GetTranslationMatrix(translation.m, r1.m);
    Matrix r2 = Product(Translation(-pivot[0], -pivot[1], -pivot[2]), rotation);

    // Writes the caller's array: its z rotation comes back negated.
    m[5] = -m[5];
    const float axis[3] = {m[3], m[4], m[5]};
    // The angle is the axis length times -m[6] times 1e-6.
    QRV_ArbitraryAxisToMatrix(turn.m, axis, -m[6] * 1e-6f);
    r2 = Product(Product(r2, turn), translation);

    r2.m[3][0] += m[0] * m[6] * 1e-6f;
    r2.m[3][1] += m[1] * m[6] * 1e-6f;
    if (zoom) {
        // Zoom turns z motion into scale: m[2] = 100 and m[6] = 1000 give s times 0.99, and the z
        // translation is zeroed.
        s = s * (1.0f - m[2] * m[6] * 1e-7f);
        r2.m[3][2] = 0.0f;
    } else {
        r2.m[3][2] += -m[2] * m[6] * 1e-6f;
    }
    float back[3];
    QRV_Mult13x33(back, pivot, c);
    for (int j = 0; j < 3; j++)
        r2.m[3][j] += back[j];

    // Can reset r2 to the identity when its block cannot be made orthonormal.
    QRV_OrthoNormMatrix(r2.m);
    QRV_ScaleMatrix(out, r2.m, s);
    return moved;
}
