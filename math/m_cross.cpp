// SPDX-License-Identifier: MIT
#include "mathdetail.h"

extern "C" void QRV_CrossProduct(QRV_Vector out, const QRV_Vector a, const QRV_Vector b)
{
    // Built in a local array first, so out may be the same vector as a or b.
    const float r[3] = {a[1] * b[2] - b[1] * a[2], a[2] * b[0] - b[2] * a[0], a[0] * b[1] - b[0] * a[1]};
    qrvmath::Store(out, r);
}
