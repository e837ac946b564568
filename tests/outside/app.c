// SPDX-License-Identifier: MIT
/* An outside application: built against the installed client library with
 * nothing but pkg-config --cflags --libs. */
#include <stdio.h>
#include <qrvinput.h>

int main(void)
{
    QRV_InputDispatchStruct d;
    QRV_InputInitDispatchStruct(&d);
    printf("%s %d\n", QRVInputVersion, d.waitMicroseconds);
    return QRV_InputIsXCM();
}
