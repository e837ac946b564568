// SPDX-License-Identifier: MIT
// A rotation whose axis vector carries the angle in its length, so that
// rotation rates times a time scale give the rotation directly.
#include "mathdetail.h"

extern "C" void QRV_ArbitraryAxisToMatrix(QRV_Matrix m, const QRV_Vector v, float k)
{
    const float len = qrvmath::Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (std::fabs(len) < 0.0001f) {
        QRV_MakeIdentityMatrix(m);
        return;
    }
    const float inv = 1.0f / len;
    const float x = v[0] * inv, y = v[1] * inv, z = v[2] * inv;
    const float a = len * k;
    const float s = qrvmath::Sin(a), c = qrvmath::Cos(a), t = 1 - c;
    QRV_InitializeMatrix(m, x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0,  //
                         x * y * t + z * s, y * y * t + c, y * z * t - x * s, 0,     //
                         x * z * t - y * s, y * z * t + x * s, z * z * t + c, 0,     //
                         0, 0, 0, 1);
}
