// SPDX-License-Identifier: MIT
// Helpers shared by the routines: square roots, sines and cosines are taken
// in double precision and rounded back to float; results are built in a
// local matrix and then stored, so outputs may alias inputs.
#pragma once

#include <cmath>
#include <cstring>

#include "qrvmath.h"

namespace qrvmath {

inline float Sqrt(double x) { return static_cast<float>(std::sqrt(x)); }
inline float Sin(double a) { return static_cast<float>(std::sin(a)); }
inline float Cos(double a) { return static_cast<float>(std::cos(a)); }

struct Matrix {
    QRV_Matrix m;
};

inline void Store(QRV_Matrix out, const Matrix& r)
{
    std::memcpy(out, r.m, sizeof r.m);
}

inline void Store(QRV_Vector out, const float (&v)[3])
{
    std::memcpy(out, v, sizeof v);
}

inline Matrix Identity()
{
    Matrix r;
    QRV_MakeIdentityMatrix(r.m);
    return r;
}

}  // namespace qrvmath
