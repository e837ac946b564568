// SPDX-License-Identifier: MIT
// What the navigation models share.
#pragma once

#include <algorithm>

#include "mathdetail.h"

namespace qrvmath {

// The caller's state, made on the first call.
QRV_MotionState* State(QRV_MotionState** state);
// 1 when any of the six motion values is not 0; else calls QRV_BallReleased.
int Moved(const float* motion);
// The matrix's scale, or 1 for a block of no size (no division by 0).
float SafeScale(const QRV_Matrix c);
Matrix Translation(float x, float y, float z);
Matrix Product(const Matrix& a, const Matrix& b);

}  // namespace qrvmath
