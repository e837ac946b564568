// SPDX-License-Identifier: MIT
#include "mathdetail.h"

extern "C" void QRV_MakeTranslationMatrix(QRV_Matrix m, const QRV_Vector t)
{
    // Copied before the identity is written, so t may point into m itself.
    const float v[3] = {t[0], t[1], t[2]};
    QRV_MakeIdentityMatrix(m);
    m[3][0] = v[0];
    m[3][1] = v[1];
    m[3][2] = v[2];
}
