// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Arguments go row by row, so m30, m31 and m32 are the translation, since points are row vectors.
extern "C" void QRV_InitializeMatrix(QRV_Matrix m, float m00, float m01, float m02, float m03, float m10, float m11,
                                     float m12, float m13, float m20, float m21, float m22, float m23, float m30,
                                     float m31, float m32, float m33)
{
    // Gathered into a local table so that one memcpy fills all sixteen floats in row order.
    const float v[4][4] = {{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}};
    std::memcpy(m, v, sizeof v);
}
