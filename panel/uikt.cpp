// SPDX-License-Identifier: MIT
#include "uikt.h"

#include <Xm/DrawnB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "builtins.h"
#include "context.h"
#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"
#include "uidebug.h"
#include "uidemo.h"
#include "uidialogs.h"
#include "uihelp.h"
#include "udui.h"
#include "uiktcust.h"
#include "configlist.h"
#include "uiktconfig.h"
#include "uiktfilt.h"
#include "uiktgen.h"
#include "uiktlogic.h"
#include "uiktmap.h"
#include "uilogo.h"
#include "uilook.h"
#include "uilpfk.h"
#include "uirmconfig.h"
#include "uism.h"
#include "uiwindow.h"

namespace {

// ---- layout of the large panel, in pixels from the top-left of "big" ----
constexpr int kTitleX = 140, kTitleY = 30;
// The application pulldown's place, used both when it is first made and each time
// UiKtResetAppPulldown rebuilds it, so the two sets of calls stay at the same spot.
constexpr int kPulldownX = 310, kPulldownY = 20;
// The horizontal line under the title area: the logo hangs just above it and the help button sits
// just below it, so moving it moves both.
constexpr int kSeparatorY = 73, kSeparatorMargin = 5;
// The logo's two side offsets fix its width: 880 - 10 - 750 gives 120 pixels. It ends 2 pixels
// above the separator.
constexpr int kLogoLeft = 10, kLogoRight = 750, kLogoAbove = 2;
// The 64-pixel picture with the button's margins, from the form's top edge
// down to the separator: a taller button would start above the form, an
// edge the form can never settle its children around.
constexpr int kLogoHeight = kSeparatorY - kLogoAbove;
// The place of both tab rows. The screen forms attach below the device row and line up with its
// left edge, so they follow any change here.
constexpr int kTabsX = 6, kTabsY = 81;
// The screen forms keep 5 pixels from the right edge and a fixed 490-pixel height. They are not
// resizable, so their children cannot stretch them.
constexpr int kScreenRight = 5, kScreenHeight = 490;
// The bottom row's top edge, 615 pixels down. Its buttons must fit in the 35 pixels left of the
// 650-pixel panel.
constexpr int kBottomY = 615, kLessX = 20, kOnTopGap = 20;
// The gaps between the right-hand bottom buttons, which are chained leftwards from Save.
constexpr int kSaveRight = 20, kReloadGap = 20, kBarGap = 15;
// The help button's offsets from the right edge and from the separator above it.
constexpr int kHelpRight = 5, kHelpBelow = 5;
// The large panel's fixed size (the small panels' "More" applies it).
constexpr int kBigWidth = 880, kBigHeight = 650;
// The small panels may be resized freely within these.
constexpr int kSmallMin = 1, kSmallMax = 1024;

// ---- the screens: the form each shows and how it is refreshed ----
struct Screen {
    // An index into UdUi_data.screenForm. With -1, FormOf returns null and Manage does nothing.
    int form;              // -1 for the small panels
    // Called by Select and UdUi_UpdateActiveScreen to redraw the screen's widgets from the current
    // state.
    void (*update)();      // null: nothing to refresh
};
// Indexed by screen number. The LPFK entries that reuse forms 2 and 3 also reuse the device
// screens' refresh routines, which is why Select can show the device screen in their place.
constexpr Screen kScreens[UI_NUM_SCREENS] = {
    {0, UiKtGenUpdate},        {1, UiKtMapUpdate},   {2, UiKtFiltUpdate},   {3, UiKtCustUpdate},
    {4, nullptr},              {5, nullptr},         {6, UiKtRmConfigUpdate}, {7, UiLpfkGenUpdate},
    {2, UiKtFiltUpdate},       {9, UiLpfkMapUpdate}, {3, UiKtCustUpdate},   {11, UiLpfkLabelUpdate},
    {-1, UiSmKtUpdate},        {-1, UiSmLpfkUpdate},
};

// A tab of one of the two rows: its text and screen, and when it is made.
enum Condition { kAlways, kIfCustom, kIfDebug, kIfLpfkLabels };
// One toggle of a tab row.
struct Tab {
    // An index into UdUi_data.strings for the tab's label.
    int text;
    // The screen number, which is also the tab's slot in tabs[] and the client data of its
    // callback.
    int screen;
    // The condition Made checks. When it fails, the tab is not created and its tabs[] slot stays
    // null.
    Condition made;
    bool managed;          // false: made but hidden (the Demo tab without -demo)
};
// The device side's row. The Demo tab is created unmanaged, and CreateKtToggle manages it only
// when showDemoTab is set.
constexpr Tab kDeviceTabs[] = {
    {TEXT_GENERAL, UI_SCREEN_GENERAL, kAlways, true},    {TEXT_SENSFILT, UI_SCREEN_FILTERS, kAlways, true},
    {TEXT_BMAPPING, UI_SCREEN_MAPPING, kAlways, true},    {TEXT_CUSTFUNC, UI_SCREEN_CUSTOM, kIfCustom, true},
    {TEXT_RMCONFIG, UI_SCREEN_RMCONFIG, kAlways, true},   {TEXT_DEBUG, UI_SCREEN_DEBUG, kIfDebug, true},
    {TEXT_DEMO, UI_SCREEN_DEMO, kAlways, false},
};
// The LPFK side's row. It reuses the device row's texts with its own screen numbers.
constexpr Tab kLpfkTabs[] = {
    {TEXT_GENERAL, UI_SCREEN_LPFK_GENERAL, kAlways, true}, {TEXT_SENSFILT, UI_SCREEN_LPFK_FILTERS, kAlways, true},
    {TEXT_BMAPPING, UI_SCREEN_LPFK_MAPPING, kAlways, true}, {TEXT_CUSTFUNC, UI_SCREEN_LPFK_CUSTOM, kIfCustom, true},
    {TEXT_LABELS, UI_SCREEN_LPFK_LABELS, kIfLpfkLabels, true},
};

// The screens' construct routines in the order they run (the mapping
// screen last, once every function list is in place).
struct Construct {
    // The index of the screen form handed to the construct routine.
    int form;
    // This routine fills that form with the screen's widgets.
    void (*construct)(Widget);
};
// The mapping form is left out here because UiKtConstruct builds it separately after the dialogs.
constexpr Construct kConstructOrder[] = {
    {4, UiDebugConstruct},        {0, UiKtGenConstruct},      {3, UiKtCustConstruct},
    {2, UiKtFiltConstruct},       {5, UiDemoConstruct},       {6, UiKtRmConfigConstruct},
    {7, UiLpfkGenConstruct},      {9, UiLpfkMapConstruct},    {11, UiLpfkLabelConstruct},
};

// Indexed by screen number. UiKtConstruct zeroes it before building, so a tab never made reads as
// null in SetTab and UiKtTab.
Widget tabs[UI_NUM_FORMS];
// Replaced each time UiKtResetAppPulldown rebuilds the pulldown.
Widget appMenu;
// Kept so UiKtUpdate can set it from shaping.keepOnTop.
Widget onTopToggle;

UdUi_Data& U()
{
    return UdUi_data;
}

// Slot 1 is the panel's background and slot 0 its foreground, as Colors and the pulldown calls use
// them.
Pixel Color(int slot)
{
    return UdUi_data.colors[slot];
}

// Packs a small int into callback client data through intptr_t, and FromData reverses it. For
// example, Data(7) carries the pointer value 7 and FromData gives back 7.
XtPointer Data(int n)
{
    return reinterpret_cast<XtPointer>(static_cast<intptr_t>(n));
}

int FromData(XtPointer p)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(p));
}

// Colours every widget of the panel shares.
void Colors(std::vector<Arg>& args)
{
    args.push_back({XmNbackground, static_cast<XtArgVal>(Color(1))});
    args.push_back({XmNforeground, static_cast<XtArgVal>(Color(0))});
}

// Takes args by value, so adding the colours never changes the caller's list. With manage false
// the widget is created hidden, as the screen forms are.
Widget Make(const char* name, WidgetClass cls, Widget parent, std::vector<Arg> args, bool manage = true)
{
    Colors(args);
    Widget w = XtCreateWidget(name, cls, parent, args.data(), static_cast<Cardinal>(args.size()));
    if (manage)
        XtManageChild(w);
    return w;
}

// Whether a tab's condition holds under the current panel flags; kAlways and any other value give
// true.
bool Made(Condition c)
{
    switch (c) {
    case kIfCustom: return U().customEnabled;
    case kIfDebug: return U().debugMode;
    case kIfLpfkLabels: return U().lpfkLabelsEnabled;
    default: return true;
    }
}

// Builds one radio box of toggles at the shared tab position. The toggle whose screen equals
// `initial` starts set and coloured. Each toggle's callback carries its screen number.
template <size_t N>
Widget CreateTabRow(Widget big, const Tab (&row)[N], int initial)
{
    Widget box = XmCreateRadioBox(big, const_cast<char*>("UiKtRadio"), nullptr, 0);
    XtVaSetValues(box, XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_TIGHT, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kTabsX,
                  XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kTabsY, XmNborderWidth, 1, XmNborderColor,
                  WhitePixelOfScreen(XtScreen(big)), XmNbackground, Color(1), nullptr);
    for (const Tab& t : row) {
        // Tabs whose condition fails are skipped, so the row closes up around them.
        if (!Made(t.made))
            continue;
        Widget tab = XtVaCreateWidget("tab", xmToggleButtonWidgetClass, box, XmNfontList, U().fonts[UI_TAB_FONT],
                                      XmNbackground, Color(1), XmNforeground, Color(0), XmNselectColor, Color(1),
                                      XmNindicatorOn, False, XmNborderWidth, 1, XmNset,
                                      t.screen == initial ? True : False, nullptr);
        QrvXmSetLabel(tab, U().strings[t.text]);
        UdUi_updateToggleColor(tab, t.screen == initial);
        XtAddCallback(tab, XmNvalueChangedCallback, UiKt_ScreenTabCB, Data(t.screen));
        // Unmanaged tabs are still recorded, which lets CreateKtToggle manage the Demo tab
        // afterwards.
        if (t.managed)
            XtManageChild(tab);
        tabs[t.screen] = tab;
    }
    return box;
}

// The device row starts managed with General selected.
void CreateKtToggle(Widget big)
{
    U().tabRow[0] = CreateTabRow(big, kDeviceTabs, UI_SCREEN_GENERAL);
    if (U().showDemoTab)
        XtManageChild(tabs[UI_SCREEN_DEMO]);
    XtManageChild(U().tabRow[0]);
}

// UiKtUpdate manages this row only while shaping.lpfkMode is 1.
void CreateLpfkToggle(Widget big)
{
    U().tabRow[1] = CreateTabRow(big, kLpfkTabs, UI_SCREEN_LPFK_GENERAL);  // built, not shown
}

// Creates every screen form unmanaged, below the device row and aligned to its left edge, named
// ScreenForm0, ScreenForm1 and so on. Select manages one at a time.
void CreateScreenForms(Widget big)
{
    for (int i = 0; i < UI_NUM_FORMS; i++) {
        char name[32];
        snprintf(name, sizeof name, "ScreenForm%d", i);
        U().screenForm[i] = Make(name, xmFormWidgetClass, big,
                                 {{XmNtopAttachment, XmATTACH_WIDGET},
                                  {XmNtopWidget, reinterpret_cast<XtArgVal>(U().tabRow[0])},
                                  {XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET},
                                  {XmNleftWidget, reinterpret_cast<XtArgVal>(U().tabRow[0])},
                                  {XmNrightAttachment, XmATTACH_FORM},
                                  {XmNrightOffset, kScreenRight},
                                  {XmNheight, kScreenHeight},
                                  {XmNborderWidth, 1},
                                  {XmNborderColor, static_cast<XtArgVal>(WhitePixelOfScreen(XtScreen(big)))},
                                  {XmNresizable, False}},
                                 false);
    }
}

// Adds the button font, then Make adds the colours. The activate callback gets null client data.
Widget PushButton(const char* name, Widget big, int text, std::vector<Arg> args, XtCallbackProc callback)
{
    args.push_back({XmNfontList, reinterpret_cast<XtArgVal>(U().fonts[UI_BUTTON_FONT])});
    Widget w = Make(name, xmPushButtonWidgetClass, big, args);
    QrvXmSetLabel(w, U().strings[text]);
    XtAddCallback(w, XmNactivateCallback, callback, nullptr);
    return w;
}

// Adapts the argument-free UiKt_RestoreDefsCB to the Xt callback signature.
void RestoreDefsCB(Widget, XtPointer, XtPointer)
{
    UiKt_RestoreDefsCB();
}

// The left group is chained rightwards: Less, then Keep On Top 20 pixels further. The right group
// is chained leftwards from Save at the right edge: reload, a vertical bar, then restore defaults.
// All share the top offset 615.
void CreateBottomRow(Widget big)
{
    Widget less = PushButton("less", big, 13, {}, UiKt_LessCB);
    XtVaSetValues(less, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kLessX, XmNtopAttachment, XmATTACH_FORM,
                  XmNtopOffset, kBottomY, nullptr);

    onTopToggle = Make("UiKtOnTop", xmToggleButtonWidgetClass, big,
                       {{XmNleftAttachment, XmATTACH_WIDGET},
                        {XmNleftWidget, reinterpret_cast<XtArgVal>(less)},
                        {XmNleftOffset, kOnTopGap},
                        {XmNtopAttachment, XmATTACH_FORM},
                        {XmNtopOffset, kBottomY},
                        {XmNselectColor, static_cast<XtArgVal>(Color(0))},
                        {XmNfontList, reinterpret_cast<XtArgVal>(U().fonts[UI_BUTTON_FONT])}});
    QrvXmSetLabel(onTopToggle, U().strings[TEXT_KEEPONTOP]);
    XtAddCallback(onTopToggle, XmNvalueChangedCallback, UiKt_KeepOnTopCB, nullptr);

    // Attachments that place a widget `gap` pixels left of w, on the bottom row.
    auto rightOf = [](Widget w, int gap) {
        return std::vector<Arg>{{XmNrightAttachment, XmATTACH_WIDGET},
                                {XmNrightWidget, reinterpret_cast<XtArgVal>(w)},
                                {XmNrightOffset, gap},
                                {XmNtopAttachment, XmATTACH_FORM},
                                {XmNtopOffset, kBottomY}};
    };
    // Save is anchored to the form first, because every other right-hand widget is placed relative
    // to it.
    Widget save = PushButton("UiKtApply", big, 15,
                             {{XmNrightAttachment, XmATTACH_FORM},
                              {XmNrightOffset, kSaveRight},
                              {XmNtopAttachment, XmATTACH_FORM},
                              {XmNtopOffset, kBottomY}},
                             UiKt_SaveCB);
    Widget reload = PushButton("UiKtCancel", big, 14, rightOf(save, kReloadGap), UiKt_ReloadCB);
    std::vector<Arg> bar = rightOf(reload, kBarGap);
    bar.push_back({XmNorientation, XmVERTICAL});
    // Tying the bar's bottom to the reload button's bottom makes it span from 615 down to that
    // edge.
    bar.push_back({XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET});
    bar.push_back({XmNbottomWidget, reinterpret_cast<XtArgVal>(reload)});
    Widget separator = Make("separator", xmSeparatorWidgetClass, big, bar);
    // The restore-defaults button. It goes through RestoreDefsCB, which confirms first when the
    // configuration was modified.
    PushButton("UiKtApply", big, 17, rightOf(separator, kBarGap), RestoreDefsCB);
}

// `current` is the list entry the pulldown shows first; UiKtConstruct passes configStartIndex.
void CreateTitleArea(Widget big, int current)
{
    Widget title = Make("UiKtTitlelabel", xmLabelWidgetClass, big,
                        {{XmNfontList, reinterpret_cast<XtArgVal>(U().fonts[UI_DESCRIPT_FONT])}});
    XtVaSetValues(title, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kTitleX, XmNtopAttachment, XmATTACH_FORM,
                  XmNtopOffset, kTitleY, nullptr);
    QrvXmSetLabel(title, "Qorvane for");

    // Passed in empty here, whereas UiKtResetAppPulldown passes the menu already made.
    appMenu = nullptr;
    // A copy of the numFiles name pointers, in the form the pulldown routine takes.
    std::vector<const char*> names(configList.names, configList.names + configList.numFiles);
    QrvXmCreatePulldownMenu(big, &appMenu, nullptr, names.data(), configList.numFiles, current, kPulldownX,
                            kPulldownY, UiKt_ChangeAppCB, U().fonts[UI_DESCRIPT_FONT], Color(0), Color(1));
    XtVaSetValues(appMenu, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kPulldownX, XmNtopAttachment,
                  XmATTACH_FORM, XmNtopOffset, kPulldownY, nullptr);
    XtManageChild(appMenu);

    // The logo and the help button are attached to this line, so it is created before them.
    Widget line = Make("UiKtHorizLine", xmSeparatorWidgetClass, big,
                       {{XmNorientation, XmHORIZONTAL},
                        {XmNtopAttachment, XmATTACH_FORM},
                        {XmNtopOffset, kSeparatorY},
                        {XmNleftAttachment, XmATTACH_FORM},
                        {XmNleftOffset, kSeparatorMargin},
                        {XmNrightAttachment, XmATTACH_FORM},
                        {XmNrightOffset, kSeparatorMargin}});

    // The logo button is fixed at 120 by 71 pixels and shows the version when pressed.
    Widget eye = Make("eye", xmDrawnButtonWidgetClass, big,
                      {{XmNleftAttachment, XmATTACH_FORM},
                       {XmNleftOffset, kLogoLeft},
                       {XmNrightAttachment, XmATTACH_FORM},
                       {XmNrightOffset, kLogoRight},
                       {XmNbottomAttachment, XmATTACH_WIDGET},
                       {XmNbottomWidget, reinterpret_cast<XtArgVal>(line)},
                       {XmNbottomOffset, kLogoAbove},
                       {XmNshadowThickness, 0},
                       // Its width is what the two attachments leave; a
                       // button asking for more would make the form grow
                       // past the panel's fixed size.
                       {XmNwidth, kBigWidth - kLogoLeft - kLogoRight},
                       {XmNheight, kLogoHeight},
                       {XmNrecomputeSize, False}});
    SetWidgetPixmap(eye);
    XtAddCallback(eye, XmNactivateCallback, UiKt_LogoCB, nullptr);

    // The help button sits under the separator at the right edge and opens the help window.
    Widget help = PushButton("UiKtHelp", big, 16,
                             {{XmNrightAttachment, XmATTACH_FORM},
                              {XmNrightOffset, kHelpRight},
                              {XmNtopAttachment, XmATTACH_WIDGET},
                              {XmNtopWidget, reinterpret_cast<XtArgVal>(line)},
                              {XmNtopOffset, kHelpBelow},
                              {XmNborderWidth, 1}},
                             UiKt_HelpCB);
    (void)help;
}

// The screen form on view for a screen number, or null for the small panels.
Widget FormOf(int screen)
{
    // Out-of-range numbers and the small panels' entries both give null. For example, an entry
    // with form -1 returns null without indexing screenForm.
    if (screen < 0 || screen >= UI_NUM_SCREENS || kScreens[screen].form < 0)
        return nullptr;
    return U().screenForm[kScreens[screen].form];
}

void Manage(Widget w, bool on)
{
    // A null widget is ignored, so callers can pass FormOf's result unchecked.
    if (!w)
        return;
    if (on)
        XtManageChild(w);
    else
        XtUnmanageChild(w);
}

// Only screens below UI_NUM_FORMS whose tab was made are touched. Both the toggle state and its
// colour change.
void SetTab(int screen, bool on)
{
    if (screen >= 0 && screen < UI_NUM_FORMS && tabs[screen]) {
        QrvXmSetToggle(tabs[screen], on);
        UdUi_updateToggleColor(tabs[screen], on);
    }
}

// Puts screen s on view in place of the one shown. The LPFK side's
// sensitivity and custom-function tabs show the device side's screens.
void Select(int s)
{
    // Hides the form in view before activeScreen changes, since FormOf needs the old number. For
    // example, s = UI_SCREEN_LPFK_FILTERS stores UI_SCREEN_FILTERS, runs UiKtFiltUpdate and shows
    // form 2.
    Manage(FormOf(U().activeScreen), false);
    U().activeScreen = s == UI_SCREEN_LPFK_FILTERS ? UI_SCREEN_FILTERS : s == UI_SCREEN_LPFK_CUSTOM ? UI_SCREEN_CUSTOM : s;
    if (kScreens[s].update)
        kScreens[s].update();
    Manage(FormOf(U().activeScreen), true);
}

}  // namespace

// The order matters. tabs[] is cleared first, and the tab rows come before the forms that attach
// to them. The dialogs are parented to the shell, and the bottom row is added last.
void UiKtConstruct(Widget big)
{
    std::memset(tabs, 0, sizeof tabs);
    CreateTitleArea(big, configStartIndex);
    CreateKtToggle(big);
    CreateLpfkToggle(big);
    CreateScreenForms(big);
    // Each screen fills its own form, following kConstructOrder.
    for (const Construct& c : kConstructOrder)
        c.construct(U().screenForm[c.form]);
    UiHelpConstruct(U().shell);
    UiErrorConstruct(U().shell);
    UiConfirmConstruct(U().shell);
    UiSaveConstruct(U().shell);
    // The mapping form is filled only after every other screen and dialog exists.
    UiKtMapConstruct(U().screenForm[UI_SCREEN_MAPPING]);
    CreateBottomRow(big);
}

// Does nothing until the large panel exists.
void UiKtUpdate()
{
    if (!U().bigForm)
        return;
    // The rows share their place and the side in use shows its own. The
    // device row stays managed, unmapped, for the screens hang below it.
    const bool lpfk = shaping.lpfkMode == 1;
    XtSetMappedWhenManaged(U().tabRow[0], !lpfk);
    Manage(U().tabRow[0], true);
    Manage(U().tabRow[1], lpfk);
    // Any nonzero keepOnTop sets the toggle.
    QrvXmSetToggle(onTopToggle, shaping.keepOnTop ? 1 : 0);
}

// Refreshes the frame, then the screen in view. The small LPFK panel is refreshed without
// UiKtUpdate touching the large panel's rows and toggle.
void UdUi_UpdateActiveScreen()
{
    if (!U().bigForm)
        return;  // no panel (yet): nothing to redraw
    const int s = U().activeScreen;
    // Guards the kScreens index against a stray activeScreen.
    if (s < 0 || s >= UI_NUM_SCREENS)
        return;
    if (s != UI_SCREEN_SMALL_LPFK)
        UiKtUpdate();
    if (kScreens[s].update)
        kScreens[s].update();
}

// Stores the new shift lock, then redraws so the screen in view reflects it.
void UiKt_ShiftLockCB(Widget, XtPointer, XtPointer call)
{
    ShapingSetShiftLock(UiToggleSet(call));
    // Each screen with a shift lock shows the shift state on its own faces.
    UdUi_UpdateActiveScreen();
}

// A radio box also reports the toggle it turns off. That one only gets its colour reset, and only
// the toggle being set selects its screen. A null call struct counts as unset.
void UiKt_ScreenTabCB(Widget toggle, XtPointer screen, XtPointer call)
{
    const auto* state = static_cast<XmToggleButtonCallbackStruct*>(call);
    const bool set = state && state->set;
    UdUi_updateToggleColor(toggle, set);
    if (set)
        Select(FromData(screen));
}

// Hides the screen in view and clears its tab. In LPFK mode, device filters and custom are mapped
// back to the LPFK numbers so the LPFK row's tab is the one cleared. The shell's size limits are
// then widened to 1 to 1024 before the small panel is refreshed and shown.
void UiKt_LessCB(Widget, XtPointer, XtPointer)
{
    if (!U().bigForm)
        return;
    int s = U().activeScreen;
    Manage(FormOf(s), false);
    if (shaping.lpfkMode == 1)
        s = s == UI_SCREEN_FILTERS ? UI_SCREEN_LPFK_FILTERS : s == UI_SCREEN_CUSTOM ? UI_SCREEN_LPFK_CUSTOM : s;
    SetTab(s, false);
    XtUnmanageChild(U().bigForm);
    XtVaSetValues(U().shell, XmNminWidth, kSmallMin, XmNminHeight, kSmallMin, XmNmaxWidth, kSmallMax, XmNmaxHeight,
                  kSmallMax, nullptr);
    UiSmUpdate();
    XtManageChild(U().smallForm);
}

// Setting min, max and size all to 880 by 650 pins the shell. UiKtUpdate runs before Select so the
// right tab row is in place. The tab is set from the screen number as given.
void UiKtShowBig(int screen)
{
    XtUnmanageChild(U().smallForm);
    XtVaSetValues(U().shell, XmNminWidth, kBigWidth, XmNmaxWidth, kBigWidth, XmNminHeight, kBigHeight,
                  XmNmaxHeight, kBigHeight, XmNwidth, kBigWidth, XmNheight, kBigHeight, nullptr);
    UiKtUpdate();
    Select(screen);
    SetTab(screen, true);
    XtManageChild(U().bigForm);
}

// Stores the toggle's state. When it is turned on, the panel beeps "cC" if beeps are enabled and a
// beep function exists, then raises the panel.
void UiKt_KeepOnTopCB(Widget, XtPointer, XtPointer call)
{
    const auto* state = static_cast<XmToggleButtonCallbackStruct*>(call);
    shaping.keepOnTop = state && state->set ? 1 : 0;
    if (!shaping.keepOnTop)
        return;
    if (shaping.beepEnabled == 1 && shaping.ctlFunc.beep)
        shaping.ctlFunc.beep("cC");
    UiRaisePanel();
}

// While keepOnTop is 1, any visibility change raises the panel again and stops further handlers
// from seeing this event.
void UdUi_VisibilityEventHandler(Widget, XtPointer, XEvent* event, Boolean* continueDispatch)
{
    if (event->type != VisibilityNotify || shaping.keepOnTop != 1)
        return;
    UiRaisePanel();
    *continueDispatch = False;
}

void UiKt_HelpCB(Widget, XtPointer, XtPointer)
{
    UiHelpShow();
}

void UiKt_SaveCB(Widget, XtPointer, XtPointer)
{
    UiKtOfferSave();
}

// The entry index comes from the pulldown's client data.
void UiKt_ChangeAppCB(Widget, XtPointer index, XtPointer)
{
    const int i = FromData(index);
    if (shaping.configModified == 1)
        // No: the pulldown shows the configuration still in force.
        UiAskConfirm(TEXT_CNGAPP, [i] { UiKtChangeApp(i); }, UiKtResetAppPulldown);
    else
        UiKtChangeApp(i);
}

// Finds the configuration in force in the list; the loop keeps the last match and gives -1 when
// none matches. For example, names {"a", "b"} with appName "b" give 1. The reload goes through
// UiKt_ChangeAppCB, so unsaved changes are confirmed first.
void UiKt_ReloadCB(Widget w, XtPointer, XtPointer call)
{
    int index = -1;
    for (int i = 0; i < configList.numFiles; i++)
        if (strcmp(configList.names[i], shaping.config.appName) == 0)
            index = i;
    UiKt_ChangeAppCB(w, Data(index), call);
}

// Builds a title of the form "Qorvane x.y.z" from the three version numbers; 64 bytes is enough
// room for three ints.
void UiKt_LogoCB(Widget, XtPointer, XtPointer)
{
    char title[64];
    snprintf(title, sizeof title, "Qorvane %d.%d.%d", UI_VERSION[0], UI_VERSION[1], UI_VERSION[2]);
    UiShowMessageText(TEXT_QRVTITLE, title);
}

// Does nothing without the large panel. Otherwise it reads the list again and selects the first
// entry whose name matches the configuration in force.
void UiKtResetAppPulldown()
{
    if (!U().bigForm)
        return;
    UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0);
    int selected = configList.numFiles;  // the last entry when none matches
    for (int i = 0; i < configList.numFiles; i++)
        if (strcmp(configList.names[i], shaping.config.appName) == 0) {
            selected = i;
            break;
        }
    std::vector<const char*> names(configList.names, configList.names + configList.numFiles);
    QrvXmCreatePulldownMenu(U().bigForm, &appMenu, nullptr, names.data(), configList.numFiles, selected, kPulldownX,
                            kPulldownY, UiKt_ChangeAppCB, U().fonts[UI_DESCRIPT_FONT], Color(0), Color(1));
    XtVaSetValues(appMenu, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kPulldownX, XmNtopAttachment,
                  XmATTACH_FORM, XmNtopOffset, kPulldownY, nullptr);
    XtManageChild(appMenu);
}

// Bounds-checked, so any number outside 0 to UI_NUM_FORMS - 1 gives null.
Widget UiKtTab(int screen)
{
    return screen >= 0 && screen < UI_NUM_FORMS ? tabs[screen] : nullptr;
}

Widget UiKtAppMenu()
{
    return appMenu;
}
