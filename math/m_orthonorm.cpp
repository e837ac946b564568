// SPDX-License-Identifier: MIT
// Removes the drift that many small incremental rotations leave in the
// rotation block: rebuilds it from rows 2 and 1, up to five times.
#include "mathdetail.h"

namespace {

// Divides by the length (taken in double); false for a vector of no length.
bool Unit(float v[3])
{
    const double length = std::sqrt(static_cast<double>(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    if (!(length > 0) || !std::isfinite(length))
        return false;
    for (int i = 0; i < 3; i++)
        v[i] = static_cast<float>(v[i] / length);
    return true;
}

bool Off(const QRV_Matrix m)
{
    const float det = QRV_MatrixDeterminant(m);
    return !(std::fabs(det - 1.0f) <= 1e-6f);  // a NaN determinant counts as off
}

// One pass; false when the block is degenerate (a row of no length, or rows
// 1 and 2 parallel) and cannot be rebuilt.
bool Pass(QRV_Matrix m)
{
    float z[3] = {m[2][0], m[2][1], m[2][2]};
    if (!Unit(z))
        return false;
    const float dot = m[1][0] * z[0] + m[1][1] * z[1] + m[1][2] * z[2];
    float y[3] = {m[1][0] - dot * z[0], m[1][1] - dot * z[1], m[1][2] - dot * z[2]};
    if (!Unit(y))
        return false;
    float x[3];
    QRV_CrossProduct(x, y, z);
    if (!Unit(x))
        return false;
    for (int j = 0; j < 3; j++) {
        m[0][j] = x[j];
        m[1][j] = y[j];
        m[2][j] = z[j];
    }
    return true;
}

}  // namespace

extern "C" int QRV_OrthoNormMatrix(QRV_Matrix m)
{
    bool degenerate = false;
    for (int pass = 0; pass < 5 && Off(m) && !degenerate; pass++)
        degenerate = !Pass(m);
    if (!degenerate && !Off(m))
        return 0;
    // No rotation could be made of it (also when the block is degenerate,
    // where a pass would divide by a length of 0): the identity.
    QRV_MakeIdentityMatrix(m);
    return -1;
}
