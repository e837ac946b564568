// SPDX-License-Identifier: MIT
#include "uidemo.h"

#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <array>
#include <cstdint>
#include <span>

#include "qrvxm.h"
#include "tlconfig.h"
#include "udmodel.h"
#include "uidata.h"

namespace {

// ---- layout ----
constexpr int kX = 20, kHandY = 20, kDeviceY = 80;

// One radio toggle: its label, the integer passed as client data, and whether it starts set.
struct Choice {
    const char* label;
    int value;
    bool set;
};
// The values 0 and 1 go into shaping.rightHanded, and Left starts set.
constexpr Choice kHands[] = {{"Left", 0, true}, {"Right", 1, false}};
// The device's configuration sections, the first one set.
constexpr auto kDevices = [] {
    // Built at compile time with one choice per entry of kUdDevClasses, labelled by its name and
    // carrying its id.
    std::array<Choice, std::size(kUdDevClasses)> choices{};
    for (size_t i = 0; i < choices.size(); i++)
        choices[i] = {kUdDevClasses[i].name, kUdDevClasses[i].id, i == 0};
    return choices;
}();

// A horizontal radio box at left offset kX and top offset y, with one toggle per choice; the radio
// box keeps one toggle set at a time.
void RadioRow(Widget form, int y, std::span<const Choice> choices, XtCallbackProc callback)
{
    Widget box = XmCreateRadioBox(form, const_cast<char*>("tabs"), nullptr, 0);
    XtVaSetValues(box, XmNorientation, XmHORIZONTAL, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kX,
                  XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, y, XmNbackground, UdUi_data.colors[1], nullptr);
    for (const Choice& c : choices) {
        Widget t = XtVaCreateManagedWidget(c.label, xmToggleButtonWidgetClass, box, XmNfontList,
                                           UdUi_data.fonts[UI_TAB_FONT], XmNbackground, UdUi_data.colors[1],
                                           XmNforeground, UdUi_data.colors[0], XmNselectColor, UdUi_data.colors[0],
                                           XmNset, c.set ? True : False, nullptr);
        QrvXmSetLabel(t, c.label);
        // Each toggle's value travels as client data, cast through intptr_t to a pointer.
        XtAddCallback(t, XmNvalueChangedCallback, callback,
                      reinterpret_cast<XtPointer>(static_cast<intptr_t>(c.value)));
    }
    XtManageChild(box);
}

// A change in a radio box calls both the toggle that goes off and the one that goes on. Only the
// one newly set passes, so each change writes its value once.
bool BecameSet(XtPointer call)
{
    const auto* state = static_cast<XmToggleButtonCallbackStruct*>(call);
    return state && state->set;
}

}  // namespace

void UiDemoConstruct(Widget form)
{
    RadioRow(form, kHandY, kHands, UiDemo_ChangeModeCB);
    RadioRow(form, kDeviceY, kDevices, UiDemo_ChangeDevicesCB);
}

void UiDemo_ChangeModeCB(Widget, XtPointer hand, XtPointer call)
{
    if (BecameSet(call))
        shaping.rightHanded = static_cast<int>(reinterpret_cast<intptr_t>(hand));
}

void UiDemo_ChangeDevicesCB(Widget, XtPointer deviceClass, XtPointer call)
{
    if (BecameSet(call))
        shaping.deviceClass = static_cast<int>(reinterpret_cast<intptr_t>(deviceClass));
}
