// SPDX-License-Identifier: MIT
#include "mathdetail.h"

extern "C" float QRV_VectorLength(const QRV_Vector v)
{
    // The sum is formed in float; the root is taken in double.
    return qrvmath::Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}
