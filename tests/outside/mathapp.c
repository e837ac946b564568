// SPDX-License-Identifier: MIT
/* An outside application that uses the matrix library as well: built with
 * pkg-config --static, which adds it. A C program links it with the C
 * runtime alone: the navigation model's state is made with malloc and freed
 * here with free. */
#include <stdio.h>
#include <stdlib.h>
#include <qrvinput.h>
#include <qrvmath.h>

int main(void)
{
    QRV_Matrix m, out;
    QRV_MotionState* state = NULL;
    QRV_Vector pivot = {0, 0, 0};
    float move[7] = {1000, 0, 0, 0, 0, 0, 1000};
    QRV_MakeYRotationMatrix(m, 0.0f);
    int moved = QRV_Object(out, move, m, pivot, 0, &state);
    printf("%s %g %d %g\n", QRVInputVersion, m[2][2], moved, out[3][0]);
    free(state);
    return 0;
}
