// SPDX-License-Identifier: MIT
#include "adminxm.h"

#include <Xm/MessageB.h>

#include "qrvxm.h"

namespace qrvadmin {

Pixel NamedColour(Display* display, const char* name, Pixel fallback)
{
    XColor exact, screen;
    // Allocates in the default colormap of the default screen. XAllocNamedColor returns zero for
    // an unknown name or when no cell is free, and the fallback is used then.
    Colormap map = DefaultColormap(display, DefaultScreen(display));
    return XAllocNamedColor(display, map, name, &screen, &exact) ? screen.pixel : fallback;
}

Widget AdminDialog(Widget shell, const char* name, bool question, bool error, Pixel background, Pixel foreground,
                   const char* title, const char* ok, const char* cancel)
{
    // Both colours are creation arguments; the count 2 passed below must match this array.
    Arg args[] = {{const_cast<char*>(XmNbackground), static_cast<XtArgVal>(background)},
                  {const_cast<char*>(XmNforeground), static_cast<XtArgVal>(foreground)}};
    char* n = const_cast<char*>(name);
    // A question dialog takes priority over error when both are set; with neither, a plain message
    // dialog is made.
    Widget d = question ? XmCreateQuestionDialog(shell, n, args, 2)
               : error  ? XmCreateErrorDialog(shell, n, args, 2)
                        : XmCreateMessageDialog(shell, n, args, 2);
    QrvXmSetTitle(d, title);
    // The help button is always unmanaged, while cancel is relabelled only when a cancel text is
    // given and unmanaged otherwise.
    XtUnmanageChild(XmMessageBoxGetChild(d, XmDIALOG_HELP_BUTTON));
    QrvXmSetLabel(XmMessageBoxGetChild(d, XmDIALOG_OK_BUTTON), ok);
    if (cancel)
        QrvXmSetLabel(XmMessageBoxGetChild(d, XmDIALOG_CANCEL_BUTTON), cancel);
    else
        XtUnmanageChild(XmMessageBoxGetChild(d, XmDIALOG_CANCEL_BUTTON));
    return d;
}

}  // namespace qrvadmin
