// SPDX-License-Identifier: MIT
#include "uitooltip.h"

#include <vector>

#include "qrvxm.h"
#include "uidata.h"

namespace {

std::vector<Widget> lines;  // in the order the screens were built

}  // namespace

void UiAddTooltipLine(Widget label)
{
    lines.push_back(label);
}

void UiShowTooltip(const char* text)
{
    if (!UdUi_data.shell)
        return;  // not built yet
    for (Widget w : lines)
        QrvXmSetLabel(w, text);
    XFlush(UdUi_data.display);
}
