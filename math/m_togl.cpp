// SPDX-License-Identifier: MIT
// The layouts agree: position for position.
#include "mathdetail.h"

extern "C" void QRV_MatrixConvertToGL(float gl[16], const QRV_Matrix m)
{
    std::memmove(gl, m, 16 * sizeof(float));
}
