// TEMPORARY local stub
#include "kti_gui.h"
#include <cstdio>
namespace kti {
int RunWindow(int, char**, const std::string&, Installation&) { fputs("Can't open display...exiting\n", stderr); return 0; }
}
