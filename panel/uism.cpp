// The small panel. So far it holds "More" and the tooltip line; the device
// buttons, shift lock, keep on top and the side switch go in the places its
// forms keep for them.
#include "uism.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>

#include <string>

#include "qrvxm.h"
#include "uidata.h"
#include "uikt.h"
#include "uilpfk.h"
#include "uiresources.h"

namespace {

// ---- layout, in percent of the form each sits in ----
constexpr int kPanelBottom = 80;                      // the small panels above the strip
constexpr int kMoreLeft = 75, kMoreRight = 95, kMoreTop = 85, kMoreBottom = 94;
constexpr int kTipLeft = 2, kTipRight = 95, kTipTop = 2, kTipBottom = 48;

Widget deviceForm, lpfkForm, stripForm;
Widget moreButton, tooltip;

Widget Placed(const char* name, WidgetClass cls, Widget parent, int left, int right, int top, int bottom)
{
    return XtVaCreateManagedWidget(name, cls, parent, XmNbackground, UdUi_data.colors[1], XmNforeground,
                                   UdUi_data.colors[0], XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, left,
                                   XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, right, XmNtopAttachment,
                                   XmATTACH_POSITION, XmNtopPosition, top, XmNbottomAttachment, XmATTACH_POSITION,
                                   XmNbottomPosition, bottom, nullptr);
}

}  // namespace

void UiSmConstruct(Widget small)
{
    deviceForm = Placed("UiSmKtForm", xmFormWidgetClass, small, 0, 100, 0, kPanelBottom);
    lpfkForm = Placed("UiSmLpfk", xmFormWidgetClass, small, 0, 100, 0, kPanelBottom);
    XtUnmanageChild(lpfkForm);
    stripForm = Placed("UiSmSm", xmFormWidgetClass, small, 0, 100, kPanelBottom, 100);

    moreButton = Placed("UiSmKtMore", xmPushButtonWidgetClass, deviceForm, kMoreLeft, kMoreRight, kMoreTop, kMoreBottom);
    XtVaSetValues(moreButton, XmNfontList, UdUi_data.fonts[UI_BUTTON_FONT], nullptr);
    QrvXmSetLabel(moreButton, UdUi_data.strings[12]);
    XtAddCallback(moreButton, XmNactivateCallback, UiSmKt_MoreCB, nullptr);

    tooltip = Placed("UiSmToolTip", xmLabelWidgetClass, stripForm, kTipLeft, kTipRight, kTipTop, kTipBottom);
    XtVaSetValues(tooltip, XmNborderWidth, 1, XmNbackground, UdUi_data.colors[3], XmNfontList,
                  UdUi_data.fonts[UI_TOOLTIP_FONT], nullptr);

    UiSmLpfkConstruct(lpfkForm);
}

void UiSmUpdate()
{
    UdUi_Data& u = UdUi_data;
    if (!u.shell || u.lpfkMode != 0)
        return;
    XtVaSetValues(u.shell, XmNwidth, u.smallSize[0][0], XmNheight, u.smallSize[0][1], nullptr);
    UiSmKtUpdate();
    XtManageChild(deviceForm);
    u.activeScreen = UI_SCREEN_SMALL;
}

void UiSm_RestTooltip()
{
    const int s = UdUi_data.shiftState;
    if (s == 1 || s == 2) {
        QrvXmSetLabel(tooltip, UdUi_data.strings[99]);
        return;
    }
    const std::string text = UdUi_versionTitle(UdUi_data.strings[11]) + "\n" + UdUi_data.config.appName;
    QrvXmSetLabel(tooltip, text.c_str());
}

void UiSmKtUpdate()
{
    UiSm_RestTooltip();
}

void UiSmKt_MoreCB(Widget, XtPointer, XtPointer)
{
    UiKtShowBig(UI_SCREEN_GENERAL);
}

void UiSm_ChangeModeCB(Widget, XtPointer, XtPointer)
{
    // The LPFK side is not offered yet: the device side stays.
}

void UiButton_SetButtonColors(int) {}

void UiSm_ShowTooltip(const char* text)
{
    QrvXmSetLabel(tooltip, text);
}
