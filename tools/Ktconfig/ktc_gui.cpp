// TEMPORARY local stub
#include "ktc_gui.h"
#include <cstdio>
namespace ktc {
int RunWindow(int, char**) { fputs("Couldn't open X Display...Fatal\n", stderr); return 0; }
}
