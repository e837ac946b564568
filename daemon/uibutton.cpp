// SPDX-License-Identifier: MIT
// Button remapping: what a device button does under the configuration in
// force. It may be renumbered for the application, type a keystroke macro,
// run a built-in function of the daemon, or do nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "builtins.h"
#include "shaping.h"
#include "tlfilter.h"
#include "udcom.h"
#include "uifilter.h"
#include "uihooks.h"
#include "uistrings.h"

namespace {

constexpr int kMessageSize = 1024;
constexpr int kDeliver = 0, kConsumed = 6, kSwallowed = 10;
// The one undefined map entry that is delivered all the same, as
// application button 31 (its tooltip is button 9's).
constexpr int kUndefinedDelivered = 31;
// A simulated click: press and release this far apart, so that the
// application sees two events rather than one instant.
constexpr int kClickMilliseconds = 50;

int32_t previousButtons = 0;

const char* Text(int n)
{
    return uiHooks.text(n);
}

void Put(char* buffer, int n)
{
    snprintf(buffer, kMessageSize, "%s", Text(n));
}

int& HighPass()
{
    return shaping.config.currentHighPassMask;
}

// The map entry of button b (1..32), or null for one outside the map.
const TlButtonMap* Entry(const TlConfig* c, int b, int user)
{
    if (b < 1 || b > TL_NUM_BUTTONS)
        return nullptr;
    const int d = shaping.deviceClass;
    return user == 1 ? &c->buttonUser[d][b - 1] : &c->buttonDflt[d][b - 1];
}

// The function entry a map entry refers to, or null (an undefined entry).
const TlFunctionEntry* Function(const TlConfig* c, const TlButtonMap* e)
{
    if (!e)
        return nullptr;
    if (e->type == TL_TYPE_NUMBER && e->index >= 0 && e->index < c->numButtonNumbers)
        return &c->buttonNumbers[e->index];
    if (e->type == TL_TYPE_CHARACTERS && e->index >= 0 && e->index < c->numButtonCharacters)
        return &c->buttonCharacters[e->index];
    return nullptr;
}

// The group's ON text is followed by its OFF text in the texts table.
void ToggleGroup(int group, int bit, int onText, char* buffer)
{
    shaping.panOnly = shaping.zoomOnly = 0;
    UiKtFilt_CheckSetFilter(group, !(HighPass() & bit));
    uiHooks.updateActiveScreen();
    Put(buffer, (HighPass() & bit) ? onText : onText + 1);
}

// Halves (step -1) or doubles (step +1) the overall factor within 1/128 to
// 64. A factor outside that range, which only a file can give, stays as it
// is rather than jumping the wrong way to the nearest end.
void StepSensitivity(int step)
{
    float* sens = shaping.config.currentSens[shaping.deviceClass];
    const float old = sens[kSensOverall];
    // The slider's lowest position is 1/64; 1/128 itself is step 0.
    int s = old <= UiKt_SliderToScaleFactor(kSensStepLowest) ? kSensStepLowest : UiKt_ScaleFactorToSlider(old);
    float factor = UiKt_SliderToScaleFactor(std::clamp(s + step, kSensStepLowest, kSensStepMax));
    if (step > 0 ? factor > old : factor < old)
        sens[kSensOverall] = factor;
    uiHooks.updateActiveScreen();
    ShapingBeep();
}

// Pan only (zoom = false) or zoom only (zoom = true).
void PanZoom(bool zoom, char* buffer)
{
    int& mine = zoom ? shaping.zoomOnly : shaping.panOnly;
    if (!shaping.panOnly && !shaping.zoomOnly)
        shaping.panZoomSaved = shaping.singleAxisSaved = HighPass();
    if (!mine) {
        mine = 1;
        (zoom ? shaping.panOnly : shaping.zoomOnly) = 0;
        // Zoom only: TZ alone; pan only: TX and TY.
        const int keep = zoom ? FilterAxisBit(2) : FilterAxisBit(0) | FilterAxisBit(1);
        HighPass() &= ~(kFilterRotationGroup | (kFilterTranslationAxes & ~keep));
        HighPass() |= kFilterTranslations | keep;
        Put(buffer, zoom ? TEXT_ZOOMONLY_ON : TEXT_PANONLY_ON);
    } else {
        mine = 0;
        HighPass() = shaping.panZoomSaved;
        Put(buffer, zoom ? TEXT_ZOOMONLY_OFF : TEXT_PANONLY_OFF);
    }
    uiHooks.updateActiveScreen();
}

void ShiftFunction()
{
    const ShiftState before = shaping.shiftState;
    shaping.shiftState = AfterShiftButton(before);
    if (shaping.shiftState == before)
        return;  // no shift function mapped
    uiHooks.updateActiveScreen();
    if (Shifted(shaping.shiftState))
        ShapingBeep();
}

// A built-in function acting on release (press: the common ending only).
void RunOnRelease(int number, char* buffer)
{
    switch (number) {
    case FN_MENU_TOGGLE: UdUiSetMode(uiHooks.panelMapped() == 1 ? 0 : -1); break;
    case FN_TRANSLATIONS: ToggleGroup(0, kFilterTranslations, TEXT_TRANSLATIONS_ON, buffer); break;
    case FN_ROTATIONS: ToggleGroup(1, kFilterRotations, TEXT_ROTATIONS_ON, buffer); break;
    case FN_DOMINANT:
        UiKtFilt_CheckSetFilter(2, !(HighPass() & kFilterDominant));
        uiHooks.updateActiveScreen();
        Put(buffer, (HighPass() & kFilterDominant) ? TEXT_DOMINANT_ON : TEXT_DOMINANT_OFF);
        break;
    case FN_SENSITIVITY_DOWN: StepSensitivity(-1); break;
    case FN_SENSITIVITY_UP: StepSensitivity(+1); break;
    case FN_RESTORE_DEFAULTS: uiHooks.restoreDefaults(); break;
    case FN_PAN_ONLY: PanZoom(false, buffer); break;
    case FN_ZOOM_ONLY: PanZoom(true, buffer); break;
    case FN_TX_ONLY: case FN_TX_ONLY + 1: case FN_TX_ONLY + 2: case FN_TX_ONLY + 3: case FN_TX_ONLY + 4:
    case FN_RZ_ONLY: {
        const int n = number - FN_TX_ONLY;
        SingleAxisToggle(n, FilterAxisBit(n), Text(TEXT_TXON + 2 * n), Text(TEXT_TXOFF + 2 * n), buffer);
        break;
    }
    case FN_REZERO:
        if (shaping.ctlFunc.rezero)
            shaping.ctlFunc.rezero();
        break;
    case FN_KEEP_ON_TOP:
        shaping.keepOnTop = !shaping.keepOnTop;
        if (shaping.keepOnTop) {
            uiHooks.raise();
            ShapingBeep();
        }
        uiHooks.updateActiveScreen();
        break;
    case FN_MODE_SWITCH: uiHooks.modeSwitch(); break;  // switches the panel's form; nothing without a panel
    case FN_MORE_LESS:
        if (uiHooks.panelMapped() == 1)
            uiHooks.moreLess();
        break;
    case FN_SAVE: uiHooks.saveDialog(); break;
    case FN_LPFK_PAGE_UP: shaping.lpfkPage = shaping.lpfkPage == 0 ? kLpfkPages - 1 : shaping.lpfkPage - 1; break;
    case FN_LPFK_PAGE_DOWN: shaping.lpfkPage = shaping.lpfkPage == kLpfkPages - 1 ? 0 : shaping.lpfkPage + 1; break;
    default: break;
    }
}

// Functions 12 to 29, 31 to 33, 60 and 61 do something; 30, 34 to 52, 54
// to 58 and numbers outside 1..61 have no action.
bool HasAction(int number)
{
    return (number >= FN_MENU_TOGGLE && number <= FN_KEEP_ON_TOP) || (number >= FN_MODE_SWITCH && number <= FN_SAVE) ||
           number == FN_LPFK_PAGE_UP || number == FN_LPFK_PAGE_DOWN;
}

int BuiltIn(int number, UdEvent* ev, int press, int b)
{
    char buffer[kMessageSize] = "";
    int result = kConsumed;
    const bool nine = number == FN_APP_BUTTON_9_B || number == FN_APP_BUTTON_9_C;
    if ((number >= FN_APP_BUTTON_FIRST && number <= FN_APP_BUTTON_LAST) || nine) {
        // Renumbered: the application sees button n (9 for 9, 53 and 59).
        MakeButtonEvent(ev, nine ? FN_APP_BUTTON_9 : number, press);
        result = kDeliver;
    } else if (!HasAction(number)) {
        result = kDeliver;  // no action: the event goes on unchanged
    } else if (number == FN_SHIFT) {
        if (!press)
            ShiftFunction();
        return kConsumed;  // no common ending
    } else if (!press) {
        RunOnRelease(number, buffer);  // everything else acts on release only
    }
    SetShiftState(press);
    SetTooltip(buffer, b);
    return result;
}

}  // namespace

void UdUi_SetButtons(UdEvent* ev)
{
    ev->pressed = ev->buttons & ~previousButtons;
    ev->released = previousButtons & ~ev->buttons;
    ev->value = previousButtons;
    previousButtons = ev->buttons;
}

void MakeButtonEvent(UdEvent* ev, int n, int press)
{
    ev->kind = UD_EVENT_BUTTON;
    ev->pressed = press ? static_cast<int32_t>(1u << n) : 0;
    ev->released = press ? 0 : static_cast<int32_t>(1u << n);
}

int UdUi_RemapButtonEvent(TlConfig* c, int b, UdEvent* ev, int press)
{
    // The LPFK side takes buttons 1 to 6 (the page's keys) and A and C.
    if (shaping.lpfkMode == 1 && (b <= 6 || b == kButtonA || b == kButtonC)) {
        uiHooks.lpfkButton(b, press);
        return kConsumed;
    }
    if (Shifted(shaping.shiftState))
        b += kShiftedLayer;
    const TlButtonMap* e = Entry(c, b, 1);
    const TlFunctionEntry* f = Function(c, e);
    if (!f && (!e || e->type == TL_TYPE_UNDEFINED || e->type == TL_TYPE_NUMBER || e->type == TL_TYPE_CHARACTERS)) {
        if (b != kUndefinedDelivered)
            return kConsumed;  // an unmapped button delivers nothing
        MakeButtonEvent(ev, kUndefinedDelivered, press);
        SetShiftState(press);
        char none[kMessageSize] = "";
        SetTooltip(none, kButton9);
        return kDeliver;
    }
    if (e->type == TL_TYPE_NUMBER)
        return BuiltIn(f->number, ev, press, b);
    if (e->type == TL_TYPE_CHARACTERS) {
        if (press)
            return kSwallowed;
        // The macro as the event's text, cut to the text area.
        const size_t n = strnlen(f->keys, UD_EVENT_TEXT_MAX);
        ev->kind = UD_EVENT_KEY;
        std::memcpy(UdEventText(ev), f->keys, n);
        UdEventText(ev)[n] = '\0';
        SetShiftState(0);
        char label[kMessageSize];
        snprintf(label, sizeof label, "%s", f->label);
        SetTooltip(label, b);
        return kDeliver;
    }
    return kSwallowed;
}

void UdUi_GetButtonName(const TlConfig* c, int b, char* text, int user)
{
    const TlButtonMap* e = Entry(c, b, user);
    if (!e) {
        text[0] = '\0';
        return;
    }
    if (const TlFunctionEntry* f = Function(c, e))
        strcpy(text, f->label);
    else if (e->type == TL_TYPE_UNDEFINED || e->type == TL_TYPE_NUMBER || e->type == TL_TYPE_CHARACTERS)
        strcpy(text, Text(TEXT_NONE));  // "None"
    else
        strcpy(text, " ");
}

int UdUi_RemapButton(const TlConfig* c, int b, int user)
{
    const TlButtonMap* e = Entry(c, b, user);
    if (!e)
        return 0;
    if (e->type == TL_TYPE_NUMBER)
        return e->index;
    if (e->type == TL_TYPE_CHARACTERS)
        return c->numButtonNumbers + e->index;
    if (e->type == TL_TYPE_UNDEFINED)
        return c->numButtonNumbers + c->numButtonCharacters;
    return 0;
}

void SetTooltip(char* text, int b)
{
    if (!text[0])
        UdUi_GetButtonName(&shaping.config, b, text, 1);
    uiHooks.tooltip(text);
}

void SetShiftState(int press)
{
    if (press)
        return;
    const ShiftState before = shaping.shiftState;
    shaping.shiftState = AfterOtherButton(before);
    if (shaping.shiftState != before)
        uiHooks.updateActiveScreen();
}

void SingleAxisToggle(int axis, int bit, const char* on, const char* off, char* buffer)
{
    shaping.panOnly = shaping.zoomOnly = 0;
    if (shaping.singleAxisMask & bit) {
        HighPass() = shaping.singleAxisSaved;
        shaping.singleAxisSaved = 0;
        shaping.singleAxisMask = 0;
        snprintf(buffer, kMessageSize, "%s", off);
    } else {
        if (shaping.singleAxisMask == 0)
            shaping.singleAxisSaved = HighPass();
        HighPass() = 0;
        shaping.singleAxisMask |= bit;
        UiKtFilt_CheckSetAxis(axis, 1);
        snprintf(buffer, kMessageSize, "%s", on);
        if (shaping.singleAxisSaved & kFilterDominant)
            HighPass() |= kFilterDominant;
    }
    uiHooks.updateActiveScreen();
}

void UdUi_ButtonEvent(int n)
{
    UdEvent ev{};
    ev.kind = UD_EVENT_BUTTON;
    ev.buttons = static_cast<int32_t>(1u << n);
    if (UdUiFilter(&ev) == 0 && shaping.ctlFunc.sendEvent)
        shaping.ctlFunc.sendEvent(&ev);
    UdSleep(kClickMilliseconds);
    ev = UdEvent{};
    ev.kind = UD_EVENT_BUTTON;
    if (UdUiFilter(&ev) == 0 && shaping.ctlFunc.sendEvent)
        shaping.ctlFunc.sendEvent(&ev);
}

