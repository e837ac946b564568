// SPDX-License-Identifier: MIT
/* An outside application that uses the matrix library as well: built with
 * pkg-config --static, which adds it. */
#include <stdio.h>
#include <qrvinput.h>
#include <qrvmath.h>

int main(void)
{
    QRV_Matrix m;
    QRV_MakeYRotationMatrix(m, 0.0f);
    printf("%s %g\n", QRVInputVersion, m[2][2]);
    return 0;
}
