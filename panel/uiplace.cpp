// SPDX-License-Identifier: MIT
#include "uiplace.h"

#include <Xm/Form.h>

#include "uidata.h"

Widget UiPlaced(const char* name, WidgetClass cls, Widget parent, UiBox box)
{
    Widget w = XtVaCreateManagedWidget(name, cls, parent, XmNbackground, UdUi_data.colors[1], XmNforeground,
                                       UdUi_data.colors[0], nullptr);
    UiPlace(w, box);
    return w;
}

void UiPlace(Widget w, UiBox b)
{
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, b.left, XmNrightAttachment,
                  XmATTACH_POSITION, XmNrightPosition, b.right, XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition,
                  b.top, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, b.bottom, nullptr);
}
