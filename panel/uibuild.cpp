// SPDX-License-Identifier: MIT
#include "uibuild.h"

#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>

#include "qrvxm.h"
#include "uidata.h"
#include "shaping.h"
#include "uifilter.h"

// Colour slot 1 becomes the background and slot 0 the foreground; a font index out of range, or a
// slot with no font list loaded, leaves the class's default font.
Widget UiWidget(const char* name, WidgetClass cls, Widget parent, int font)
{
    const UdUi_Data& u = UdUi_data;
    Widget w = XtVaCreateWidget(name, cls, parent, XmNbackground, u.colors[1], XmNforeground, u.colors[0], nullptr);
    if (font >= 0 && font < UI_NUM_FONTS && u.fonts[font])
        XtVaSetValues(w, XmNfontList, u.fonts[font], nullptr);
    return w;
}

Widget UiBorderedForm(const char* name, Widget parent)
{
    Widget w = UiWidget(name, xmFormWidgetClass, parent);
    XtVaSetValues(w, XmNborderWidth, 1, XmNborderColor, UdUi_data.colors[0], nullptr);
    return w;
}

Widget UiToggle(const char* name, Widget parent, int font, const char* text)
{
    Widget w = UiWidget(name, xmToggleButtonWidgetClass, parent, font);
    XtVaSetValues(w, XmNselectColor, UdUi_data.colors[0], nullptr);
    QrvXmSetLabel(w, text);
    return w;
}

Widget UiSensitivityScale(const char* name, Widget parent, XtCallbackProc callback, XtPointer data)
{
    Widget w = UiWidget(name, xmScaleWidgetClass, parent);
    // The scale starts at kSensStepOne, hides its number and draws its trough in colour slot 4.
    XtVaSetValues(w, XmNorientation, XmHORIZONTAL, XmNminimum, kSensStepMin, XmNmaximum, kSensStepMax, XmNvalue, kSensStepOne,
                  XmNshowValue, False, XmNtroughColor, UdUi_data.colors[4], nullptr);
    // Registering for both reasons makes the callback run on every drag step as well as on
    // release; UiScaleFinal tells the two apart.
    XtAddCallback(w, XmNvalueChangedCallback, callback, data);
    XtAddCallback(w, XmNdragCallback, callback, data);
    return w;
}

void UiShowSwitch(Widget toggle, bool on, const char* onText, const char* offText)
{
    // The toggle is set first without callbacks, then its label follows the same value.
    QrvXmSetToggle(toggle, on ? 1 : 0);
    QrvXmSetLabel(toggle, on ? onText : offText);
}

void UiShowFactor(Widget scale, float factor)
{
    // A factor beyond 64, which only a file can give, shows at the end.
    QrvXmSetSlider(scale, std::clamp(UiKt_ScaleFactorToSlider(factor), kSensStepMin, kSensStepMax));
}

bool UiToggleSet(XtPointer call)
{
    const auto* state = static_cast<XmToggleButtonCallbackStruct*>(call);
    // A null callback struct reads as unset.
    return state && state->set;
}

int UiScaleValue(XtPointer call)
{
    const auto* scale = static_cast<XmScaleCallbackStruct*>(call);
    // A null callback struct reads as value 0.
    return scale ? scale->value : 0;
}

bool UiScaleFinal(XtPointer call)
{
    const auto* scale = static_cast<XmScaleCallbackStruct*>(call);
    // Any reason other than XmCR_DRAG, such as the value-changed on release, counts as final; a
    // null struct is not final.
    return scale && scale->reason != XmCR_DRAG;
}

char UiButtonChar(int index)
{
    // Indices 0 to 8 give '1' to '9'; from 9 on, letters follow, so 9 gives 'A' and 11 gives 'C'.
    return index < 9 ? static_cast<char>('1' + index) : static_cast<char>('A' + index - 9);
}

int UiTextWidth(int font, const char* text)
{
    // font must be below UI_NUM_FONTS; a slot with no loaded font list gives width 0.
    XmFontList fonts = UdUi_data.fonts[font];
    if (!fonts)
        return 0;
    XmString s = XmStringCreateLocalized(const_cast<char*>(text));
    const int width = XmStringWidth(fonts, s);
    XmStringFree(s);
    return width;
}

void UiBeep()
{
    ShapingBeep();
}

void UiSm_FaceText(char* out, int size, int index, bool shifted)
{
    // Example: index 2 gives " 3", or " 3* " when shifted; index 10 gives " B " or " B* ".
    // snprintf cuts the text to fit size, terminator included.
    if (index < 9)
        snprintf(out, static_cast<size_t>(size), shifted ? " %d* " : " %d", index + 1);
    else
        snprintf(out, static_cast<size_t>(size), shifted ? " %c* " : " %c ", 'A' + index - 9);
}

void UiSm_UpdateToggles(Widget shiftLockToggle, Widget onTopToggle)
{
    const ShiftState s = shaping.shiftState;
    // The shift-lock toggle is greyed out while shifting is unavailable.
    XtSetSensitive(shiftLockToggle, s != ShiftState::Unavailable);
    // While shift is only held, the toggle keeps what it shows; in the other states it is set
    // exactly when shift is locked.
    if (s != ShiftState::Held)
        QrvXmSetToggle(shiftLockToggle, s == ShiftState::Locked);
    // onTopToggle may be null, and then it is skipped.
    if (onTopToggle)
        QrvXmSetToggle(onTopToggle, shaping.keepOnTop ? 1 : 0);
}
