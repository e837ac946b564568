// SPDX-License-Identifier: MIT
// A perspective projection for a field of view in tenths of a degree.
#include "navdetail.h"

extern "C" void QRV_PerspectiveToMatrix(QRV_Matrix m, short fov, float aspect, float nearZ, float farZ)
{
    QRV_MakeIdentityMatrix(m);
    if (nearZ == farZ)
        return;
    const float h = (static_cast<float>(fov) / 20.0f) * 3.1415927f / 180.0f;  // half the angle
    const float f = static_cast<float>(1.0 / std::tan(static_cast<double>(h)));
    m[0][0] = f / aspect;
    m[1][1] = f;
    m[2][2] = -(farZ + nearZ) / (farZ - nearZ);
    m[3][2] = -2 * farZ * nearZ / (farZ - nearZ);
    m[2][3] = -1.0f;
    m[3][3] = 0.0f;
}
