// SPDX-License-Identifier: MIT
// The mean length of the three rows of the rotation and scale block.
#include "mathdetail.h"

extern "C" float QRV_GetMatrixScale(const QRV_Matrix m)
{
    double sum = 0;
    for (int i = 0; i < 3; i++)
        sum += std::sqrt(static_cast<double>(m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2]));
    return static_cast<float>(sum / 3.0);
}
