// SPDX-License-Identifier: MIT
#include "context.h"

DaemonContext daemonContext;
