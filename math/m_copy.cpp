// SPDX-License-Identifier: MIT
#include "mathdetail.h"

extern "C" void QRV_CopyMatrix(QRV_Matrix dst, const QRV_Matrix src)
{
    // memmove keeps the copy correct when dst and src are the same matrix.
    std::memmove(dst, src, sizeof(QRV_Matrix));
}
