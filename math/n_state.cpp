// SPDX-License-Identifier: MIT
// The navigation models' state, made on a model's first call, and the
// callback for a ball let go.
#include <cstdlib>

#include "navdetail.h"

extern "C" {
void (*QRV_BallReleased)(void) = nullptr;
}

namespace qrvmath {

QRV_MotionState* State(QRV_MotionState** state)
{
    // malloc, not new: a C program links this library with the C runtime
    // alone, and frees the state with free(). Running out of memory for 36
    // bytes ends the program, as new would have.
    if (!*state) {
        auto* s = static_cast<QRV_MotionState*>(std::malloc(sizeof(QRV_MotionState)));
        if (!s)
            std::abort();
        *s = QRV_MotionState{{0, 0, 0}, {0, 0, -1}, {0, 1, 0}};
        *state = s;
    }
    return *state;
}

int Moved(const float* m)
{
    for (int i = 0; i < 6; i++)
        if (m[i] != 0.0f)
            return 1;
    if (QRV_BallReleased)
        QRV_BallReleased();
    return 0;
}

float SafeScale(const QRV_Matrix c)
{
    const float s = QRV_GetMatrixScale(c);
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

Matrix Translation(float x, float y, float z)
{
    Matrix r = Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix Product(const Matrix& a, const Matrix& b)
{
    Matrix r;
    QRV_Mult44x44(r.m, a.m, b.m);
    return r;
}

}  // namespace qrvmath
