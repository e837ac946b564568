#include "context.h"

DaemonContext daemonContext;
