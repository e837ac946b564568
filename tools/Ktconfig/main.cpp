// Ktconfig: the Kinetrope management utility. A command word runs one
// administration step on the console; without one the window opens.
#include <cstdio>
#include <unistd.h>

#include "ktc_actions.h"
#include "ktc_console.h"
#include "ktc_control.h"
#include "ktc_gui.h"
#include "ktc_strings.h"

int main(int argc, char** argv)
{
    if (setuid(0) != 0) {
        printf("error:  cannot change uid to 0.\n");
        return 1;
    }
    if (setgid(1) != 0) {
        printf("error:  cannot change gid to 1.\n");
        return 1;
    }
    ktc::LoadStrings(ktc::ResourceDatabase(nullptr));
    if (std::optional<int> status = ktc::ParseCmdLine(argc, argv))
        return *status;

    ktc::TableStatus status;
    if (!ktc::Control().read(ktc::ktc.flags, status)) {
        fputs("Could not open inittab\n", stderr);
        return 1;
    }
    return ktc::RunWindow(argv[0]);
}
