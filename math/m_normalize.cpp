// SPDX-License-Identifier: MIT
// A unit vector along v; one that is already of unit length within 1e-5 is
// left as it is, and one of almost no length becomes zero.
#include "mathdetail.h"

extern "C" void QRV_NormalizeVector(QRV_Vector out, const QRV_Vector v)
{
    const float s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    float r[3] = {v[0], v[1], v[2]};
    if (std::fabs(s - 1.0f) < 1e-5f) {
    } else if (std::fabs(s) < 1e-5f) {
        r[0] = r[1] = r[2] = 0;
    } else {
        const float length = qrvmath::Sqrt(s);
        for (float& x : r)
            x /= length;
    }
    qrvmath::Store(out, r);
}
