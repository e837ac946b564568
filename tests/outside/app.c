/* An outside application: built against the installed libraries with
 * nothing but pkg-config. */
#include <stdio.h>
#include <qrvinput.h>
#include <qrvmath.h>

int main(void)
{
    QRV_InputDispatchStruct d;
    QRV_Matrix m;
    QRV_InputInitDispatchStruct(&d);
    QRV_MakeYRotationMatrix(m, 0.0f);
    printf("%s %d %g\n", QRVInputVersion, d.waitMicroseconds, m[2][2]);
    return QRV_InputIsXCM();
}
