// SPDX-License-Identifier: MIT
// The dominant-axis filter: only the element of largest magnitude stays.
#include "mathdetail.h"

extern "C" void QRV_HighValuePassFilter(float* values, int count)
{
    int keep = 0;
    for (int i = 1; i < count; i++)
        if (std::fabs(values[i]) > std::fabs(values[keep]))
            keep = i;
    for (int i = 0; i < count; i++)
        if (i != keep)
            values[i] = 0;
}
