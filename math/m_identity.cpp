// SPDX-License-Identifier: MIT
// The identity: a copy of a constant table.
#include "mathdetail.h"

namespace {
constexpr float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
}

extern "C" void QRV_MakeIdentityMatrix(QRV_Matrix m)
{
    std::memcpy(m, kIdentity, sizeof kIdentity);
}
