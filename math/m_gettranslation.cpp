// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Keeps only the translation row over an identity; built locally, so out may alias in.
extern "C" void QRV_GetTranslationMatrix(QRV_Matrix out, const QRV_Matrix in)
{
    qrvmath::Matrix r = qrvmath::Identity();
    for (int j = 0; j < 3; j++)
        r.m[3][j] = in[3][j];
    qrvmath::Store(out, r);
}
