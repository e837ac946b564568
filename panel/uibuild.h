// SPDX-License-Identifier: MIT
// Building blocks of the panel's screens: widgets in the panel's colours
// and fonts, small numbers as callback data, switches that show their state
// in their text, and sliders that show a sensitivity factor.
#pragma once

#include <X11/Intrinsic.h>

#include <cstdint>

// A small number carried as callback data, and back.
inline XtPointer UiData(int n)
{
    return reinterpret_cast<XtPointer>(static_cast<intptr_t>(n));
}
inline int UiFromData(XtPointer p)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(p));
}

// A widget of the class under parent, unmanaged, with background colour
// slot 1, foreground slot 0 and, for font >= 0, that font of the panel
// (UI_BUTTON_FONT ...). The caller places it and manages it.
Widget UiWidget(const char* name, WidgetClass cls, Widget parent, int font = -1);
// The same with a 1-pixel border in colour slot 0: the frames of a screen.
Widget UiBorderedForm(const char* name, Widget parent);
// A toggle in the panel's colours, its indicator filled with slot 0.
Widget UiToggle(const char* name, Widget parent, int font, const char* text);
// A horizontal scale of the sensitivity steps 1 to 13 whose value-changed
// and drag callbacks both call `callback` with `data`.
Widget UiSensitivityScale(const char* name, Widget parent, XtCallbackProc callback, XtPointer data);

// A switch shows its state: set with the first text, or unset with the
// second; no callback runs.
void UiShowSwitch(Widget toggle, bool on, const char* onText, const char* offText);
// A sensitivity scale shows the step of a factor, kept within its range.
void UiShowFactor(Widget scale, float factor);
// The state a toggle's callback reports.
bool UiToggleSet(XtPointer call);
// A scale callback's value, and whether it is the final one (false while
// the slider is dragged).
int UiScaleValue(XtPointer call);
bool UiScaleFinal(XtPointer call);
// Face character of button index 0 to 11: '1' to '9', 'A', 'B', 'C'.
char UiButtonChar(int index);
// The width of a text in one of the panel's fonts, in pixels.
int UiTextWidth(int font, const char* text);
// The beep of a switch or slider, when beeps are on and there is a beep service.
void UiBeep();

// The small panels' shift lock and keep on top (when given) as the shaping
// record has them.
void UiSm_UpdateToggles(Widget shiftLock, Widget onTop);
// The face text of device button `index` (0 to 11) on a small panel: " 1"
// ... " C ", with a star while shifted.
void UiSm_FaceText(char* out, int size, int index, bool shifted);
