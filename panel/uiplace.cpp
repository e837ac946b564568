// SPDX-License-Identifier: MIT
#include "uiplace.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/ToggleB.h>

#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"

// Creates the widget managed, in background slot 1 and foreground slot 0, then attaches it by
// position.
Widget UiPlaced(const char* name, WidgetClass cls, Widget parent, UiBox box)
{
    Widget w = XtVaCreateManagedWidget(name, cls, parent, XmNbackground, UdUi_data.colors[1], XmNforeground,
                                       UdUi_data.colors[0], nullptr);
    UiPlace(w, box);
    return w;
}

void UiPlace(Widget w, UiBox b)
{
    // All four sides are attached to positions of the parent form. Under the form's default
    // fraction base of 100, the box {2, 62, 2, 96} spans 2% to 62% of the width.
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, b.left, XmNrightAttachment,
                  XmATTACH_POSITION, XmNrightPosition, b.right, XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition,
                  b.top, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, b.bottom, nullptr);
}

Widget UiSm_PushButton(const char* name, Widget parent, UiBox box, XtCallbackProc callback, int data)
{
    Widget w = UiPlaced(name, xmPushButtonWidgetClass, parent, box);
    // The form sizes the buttons; a new text or font must not ask for more.
    XtVaSetValues(w, XmNrecomputeSize, False, XmNfontList, UdUi_data.fonts[UI_BUTTON_FONT], nullptr);
    // The int is packed by UiData and reaches the callback as its client data.
    XtAddCallback(w, XmNactivateCallback, callback, UiData(data));
    return w;
}

Widget UiSm_Toggle(const char* name, Widget parent, UiBox box, int text, XtCallbackProc callback)
{
    Widget w = UiPlaced(name, xmToggleButtonWidgetClass, parent, box);
    // The tab font is used, and the set state is shown in colour slot 0.
    XtVaSetValues(w, XmNrecomputeSize, False, XmNfontList, UdUi_data.fonts[UI_TAB_FONT], XmNselectColor, UdUi_data.colors[0],
                  nullptr);
    QrvXmSetLabel(w, UdUi_data.strings[text]);
    XtAddCallback(w, XmNvalueChangedCallback, callback, nullptr);
    return w;
}
