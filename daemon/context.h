// The daemon context record: the facts about the user's session the daemon
// finds out once at start-up and every part of it reads from here. The
// start-up sequence writes them; the control module, the panel and the
// main program only read them.
#pragma once

struct DaemonContext {
    char homeDir[128];        // the user's home: the panel's files, $HOME of the daemon
    const char* displayName;  // the X display served (also in $DISPLAY)
};

extern DaemonContext daemonContext;
