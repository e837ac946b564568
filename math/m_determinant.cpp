// SPDX-License-Identifier: MIT
// The determinant of the rotation and scale block.
#include "mathdetail.h"

extern "C" float QRV_MatrixDeterminant(const QRV_Matrix m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) + m[0][1] * (m[1][2] * m[2][0] - m[1][0] * m[2][2]) +
           m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]);
}
