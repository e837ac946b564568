// SPDX-License-Identifier: MIT
#include "uiktmap.h"

#include <X11/cursorfont.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>

#include <array>
#include <cstdio>
#include <utility>

#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"
#include "uifilter.h"
#include "udui.h"
#include "uiktlogic.h"

namespace {

// ---- layout, in pixels or percent of the form concerned ----
constexpr int kFormMargin = 5;       // the two panel forms from the screen's edges
// The primary form ends at 49% of the screen; the shifted form is attached below it and takes the
// rest.
constexpr int kPrimaryBottom = 49;   // percent of the screen's height
constexpr int kHeaderTop = 10;
constexpr int kHeaderLeft[2] = {60, 30};  // percent, left- and right-handed
constexpr int kHeadingBelow = 5;     // the headings from their column's bottom
constexpr int kMenuLeft = 5;         // a menu from its column's left edge

// The three columns: their rows, first row, distance from the panel's top
// and row pitch; where each stands for either hand (percent of the panel's
// width; kAfterSeparator: from the separator on).
constexpr int kAfterSeparator = -1;
// `first` and `rows` select the column's slice of the panel's menus. Each row's top offset is its
// slot times `pitch`: in column 0, slot 5 sits 175 pixels down. `left` and `right` are indexed by
// hand, like every other two-element table here.
struct Column {
    const char* name;
    int first, rows;
    int top, pitch;
    int left[2], right[2];  // left-handed, right-handed
};
// Left-handed, columns 0, 1 and 2 span 0 to 33, 33 to 66 and the separator (66) to 100.
// Right-handed, they span 66 to 99, the separator (33) to 66, and 0 to 33.
constexpr Column kColumns[3] = {
    {"UiKtMapCol0", 0, 6, 5, 35, {0, 66}, {33, 99}},
    {"UiKtMapCol1", 6, 3, 45, 45, {33, kAfterSeparator}, {66, 66}},
    {"UiKtMapCol2", 9, 3, 45, 45, {kAfterSeparator, 0}, {100, 33}},
};
constexpr int kSeparatorAt[2] = {66, 33};  // percent, left- and right-handed
// Heading texts of columns 1 and 2 for either hand.
constexpr int kHeadingText[2][2] = {{25, 26}, {26, 25}};

// The LPFK variant's buttons A and C page through the keys: their menus
// show that and nothing can be chosen.
constexpr int kScrollRows[2][2] = {{9, 49}, {11, 50}};  // row, text

constexpr int kHeaderText[2] = {43, 44};  // header texts: primary, shifted

// Index 0 is the primary panel and index 1 the shifted one, matching UiKtMap_Panel.
UiKtMapPanel panels[2];
int uiKtMapOrientation = -1;  // -1: not arranged since the menus were built
// Created on the first rebuild that happens while the shell is shown, then reused.
Cursor watch;

// The label beside a menu: the button's face, starred in the shifted layer.
std::string Face(int row, int shifted)
{
    // Room for the face character, a star or space, and the terminator. Rows 0 to 8 get a trailing
    // space in the primary layer and rows 9 to 11 none. Every shifted row ends in '*'.
    char text[8];
    if (row < 9)
        snprintf(text, sizeof text, shifted ? "%c*" : "%c ", UiButtonChar(row));
    else
        snprintf(text, sizeof text, shifted ? "%c*" : "%c", UiButtonChar(row));
    return text;
}

// Rows 0 to 5 go to column 0, 6 to 8 to column 1 and 9 to 11 to column 2, matching kColumns' first
// and rows.
int ColumnOf(int row)
{
    return row < 6 ? 0 : row < 9 ? 1 : 2;
}

// -1 for every row that does not page, which is all but rows 9 and 11.
int ScrollText(int row)
{
    for (const auto& s : kScrollRows)
        if (s[0] == row)
            return s[1];
    return -1;
}

// The row's button carries the shift function in the primary map.
bool PrimaryIsShift(int row)
{
    const TlConfig& c = shaping.config;
    return UiKtMap_IsShift(&c, c.buttonUser[shaping.deviceClass][row]);
}

// A null menu is ignored; this is the case for column 0 rows in the LPFK variant. Colour 0 marks a
// usable row and colour 4 a greyed one. The option menu's label and button gadgets are recoloured
// along with it.
void SetRow(Widget menu, bool usable)
{
    if (!menu)
        return;
    const Pixel fg = UdUi_data.colors[usable ? 0 : 4];
    XtSetSensitive(menu, usable);
    XtVaSetValues(menu, XmNforeground, fg, nullptr);
    for (Widget part : {XmOptionLabelGadget(menu), XmOptionButtonGadget(menu)})
        if (part)
            XtVaSetValues(part, XmNforeground, fg, nullptr);
}

// One side of a column: at a position, or against the separator.
void Place(Widget column, int pos, Widget separator, bool left)
{
    if (pos == kAfterSeparator)
        XtVaSetValues(column, left ? XmNleftAttachment : XmNrightAttachment, XmATTACH_WIDGET,
                      left ? XmNleftWidget : XmNrightWidget, separator, nullptr);
    else
        XtVaSetValues(column, left ? XmNleftAttachment : XmNrightAttachment, XmATTACH_POSITION,
                      left ? XmNleftPosition : XmNrightPosition, pos, nullptr);
}

// `hand` is 0 for left-handed and 1 for right-handed. Only attachments and offsets change, so it
// can be called again on built panels.
void Arrange(UiKtMapPanel* p, int hand)
{
    XtVaSetValues(p->header, XmNleftPosition, kHeaderLeft[hand], nullptr);
    XtVaSetValues(p->separator, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, kSeparatorAt[hand], nullptr);
    for (int c = 0; c < 3; c++) {
        Widget col = p->column[c];
        if (!col)
            continue;
        Place(col, kColumns[c].left[hand], p->separator, true);
        Place(col, kColumns[c].right[hand], p->separator, false);
        // Left-handed rows run down from the lowest button, right-handed up.
        for (int k = 0; k < kColumns[c].rows; k++) {
            const int row = kColumns[c].first + k;
            // Right-handed rows are reversed within their column. In column 0, row 0 takes slot 5
            // (175 pixels) and row 5 takes slot 0.
            const int slot = hand == 0 ? k : kColumns[c].rows - 1 - k;
            XtVaSetValues(p->menu[row], XmNtopOffset, slot * kColumns[c].pitch, nullptr);
        }
    }
    // The two headings swap texts between hands, following the columns that swap sides.
    for (int h = 0; h < 2; h++)
        QrvXmSetLabel(p->heading[h], UdUi_data.strings[kHeadingText[hand][h]]);
}

void CreateMenu(UiKtMapPanel* p, int row, const XtCallbackProc* callbacks, const std::vector<const char*>& items)
{
    const UdUi_Data& u = UdUi_data;
    Widget column = p->column[ColumnOf(row)];
    const std::string face = Face(row, p->shifted);
    // Paging rows exist only in the LPFK variant; elsewhere rows 9 and 11 get ordinary menus.
    const int scroll = p->lpfk ? ScrollText(row) : -1;
    if (scroll >= 0) {
        const char* fixed[1] = {u.strings[scroll]};
        QrvXmCreatePulldownMenu(column, &p->menu[row], face.c_str(), fixed, 1, 0, 0, 0, nullptr,
                                u.fonts[UI_MENU_FONT], u.colors[0], u.colors[1]);
        // Insensitive and given no callback, so choosing from it changes no mapping.
        XtSetSensitive(p->menu[row], False);
    } else {
        // Shifted rows address the second half of the map: shifted row 3 is entry 15, and it uses
        // callbacks[15].
        const int entry = row + (p->shifted ? UI_MAP_ROWS : 0);
        // The menu opens on the item position of the function the entry carries; UdUi_RemapButton
        // takes the one-based entry.
        const int selected = UdUi_RemapButton(&shaping.config, entry + 1, 1);
        QrvXmCreatePulldownMenu(column, &p->menu[row], face.c_str(), items.data(), static_cast<int>(items.size()),
                                selected, 0, 0, callbacks[entry], u.fonts[UI_MENU_FONT], u.colors[0], u.colors[1]);
    }
    // All menus are attached to the column's top; Arrange supplies each row's offset afterwards.
    XtVaSetValues(p->menu[row], XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kMenuLeft, XmNtopAttachment,
                  XmATTACH_FORM, nullptr);
    XtManageChild(p->menu[row]);
}

// One function list serves both panels. Setting the orientation to -1 differs from every value of
// rightHanded, so the next UiKtMapUpdate arranges the new panels for the hand in force.
void BuildPanels()
{
    const std::vector<std::string> items = UiKtMap_MakeButtonList(&shaping.config);
    for (int s = 0; s < 2; s++) {
        UiKtMap_DestroyMappingPanel(&panels[s]);
        UiKtMap_CreateMappingPanel(&panels[s], s, UiKtMap_RemapCallbacks.data(), items, 0);
    }
    uiKtMapOrientation = -1;
}

}  // namespace

// The map entry is fixed by the template argument. The callback's data is decoded by UiFromData
// into the menu position that UiKtMap_ButtonRemap interprets; the screen in view is then redrawn.
template <int Entry>
void RemapCB(Widget, XtPointer item, XtPointer)
{
    UiKtMap_ButtonRemap(UiFromData(item), Entry);
    UdUi_UpdateActiveScreen();
}

// Expands 0 to 23 into one instantiation of RemapCB each, so table slot n edits entry n.
template <size_t... E>
constexpr std::array<XtCallbackProc, sizeof...(E)> RemapTable(std::index_sequence<E...>)
{
    return {RemapCB<static_cast<int>(E)>...};
}

extern const std::array<XtCallbackProc, UI_MAP_ENTRIES> UiKtMap_RemapCallbacks =
    RemapTable(std::make_index_sequence<UI_MAP_ENTRIES>());

// panel->form must be set beforehand. Every other widget field is overwritten here.
void UiKtMap_CreateMappingPanel(UiKtMapPanel* p, int shifted, const XtCallbackProc* callbacks,
                                const std::vector<std::string>& items, int lpfk)
{
    const UdUi_Data& u = UdUi_data;
    p->shifted = shifted;
    p->lpfk = lpfk;

    p->header = UiWidget("UiKtMapLabel", xmLabelWidgetClass, p->form, UI_DESCRIPT_FONT);
    QrvXmSetLabel(p->header, u.strings[kHeaderText[shifted ? 1 : 0]]);
    XtVaSetValues(p->header, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kHeaderTop, XmNleftAttachment,
                  XmATTACH_POSITION, nullptr);

    p->separator = UiWidget("separator", xmSeparatorWidgetClass, p->form);
    // The separator starts at column 1's top offset (45), below column 0's header area.
    XtVaSetValues(p->separator, XmNorientation, XmVERTICAL, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset,
                  kColumns[1].top, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kHeadingBelow, nullptr);

    for (int c = 0; c < 3; c++) {
        p->column[c] = nullptr;
        if (lpfk && c == 0)
            continue;  // the key grid stands there
        p->column[c] = UiWidget(kColumns[c].name, xmFormWidgetClass, p->form);
        XtVaSetValues(p->column[c], XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kColumns[c].top,
                      XmNbottomAttachment, XmATTACH_FORM, nullptr);
    }

    std::vector<const char*> texts;
    for (const std::string& s : items)
        texts.push_back(s.c_str());
    // Rows whose column was not built keep a null menu; every routine that takes the menus checks
    // for this.
    for (int row = 0; row < UI_MAP_ROWS; row++) {
        p->menu[row] = nullptr;
        if (p->column[ColumnOf(row)])
            CreateMenu(p, row, callbacks, texts);
    }

    for (int h = 0; h < 2; h++) {
        // The headings go in columns 1 and 2, which are built in both variants.
        p->heading[h] = UiWidget("UiKtMapLeftButtons", xmLabelWidgetClass, p->column[h + 1], UI_BUTTON_FONT);
        XtVaSetValues(p->heading[h], XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kHeadingBelow,
                      XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kMenuLeft, nullptr);
        XtManageChild(p->heading[h]);
    }

    // Always arranged for the left hand here; UiKtMapUpdate rearranges when the hand differs.
    UiKtMap_SetPanelLeft(p, lpfk);
    XtManageChild(p->header);
    XtManageChild(p->separator);
    for (Widget col : p->column)
        if (col)
            XtManageChild(col);
}

void UiKtMap_DestroyMappingPanel(UiKtMapPanel* p)
{
    // The menus, their pulldowns and the headings go with their columns.
    for (Widget* w : {&p->header, &p->separator, &p->column[0], &p->column[1], &p->column[2]}) {
        if (*w)
            XtDestroyWidget(*w);
        *w = nullptr;
    }
    for (Widget& m : p->menu)
        m = nullptr;
    // Because every field is nulled, a second call does nothing. BuildPanels relies on this to
    // call it on freshly zeroed panels.
    p->heading[0] = p->heading[1] = nullptr;
}

// The LPFK argument is not used; both variants arrange alike.
void UiKtMap_SetPanelLeft(UiKtMapPanel* p, int)
{
    Arrange(p, 0);
}

void UiKtMap_SetPanelRight(UiKtMapPanel* p, int)
{
    Arrange(p, 1);
}

// Rows whose primary button carries the shift function are left alone. With mode 1, rows 9 and 11
// are neither enabled nor disabled, so they keep their current state.
void UiKtMap_SetMappingPanelSensitivity(UiKtMapPanel* p, int enable, int mode)
{
    for (int row = 0; row < UI_MAP_ROWS; row++) {
        if (PrimaryIsShift(row))
            continue;  // its shifted row stays as the shift button leaves it
        if (!enable)
            SetRow(p->menu[row], false);
        else if (mode == 0 || (row != 9 && row != 11))
            SetRow(p->menu[row], true);
    }
}

void UiKtMapConstruct(Widget form)
{
    Widget primary = UiBorderedForm("UiKtMapPrimaryForm", form);
    XtVaSetValues(primary, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kFormMargin, XmNleftAttachment,
                  XmATTACH_FORM, XmNleftOffset, kFormMargin, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset,
                  kFormMargin, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, kPrimaryBottom, nullptr);
    Widget shifted = UiBorderedForm("UiKtMapShiftedForm", form);
    XtVaSetValues(shifted, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, primary, XmNtopOffset, kFormMargin,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kFormMargin, XmNrightAttachment, XmATTACH_FORM,
                  XmNrightOffset, kFormMargin, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kFormMargin,
                  nullptr);
    // Zeroed so that BuildPanels' destroy step finds only null widgets.
    panels[0] = UiKtMapPanel{};
    panels[1] = UiKtMapPanel{};
    panels[0].form = primary;
    panels[1].form = shifted;
    BuildPanels();
    // Marked in sync right after the build, so the first update does not rebuild the menus again.
    UdUi_data.screenSync[UI_SCREEN_MAPPING] = UdUi_data.syncCounter;
    XtManageChild(primary);
    XtManageChild(shifted);
}

void UiKtMap_MakePulldowns()
{
    UdUi_Data& u = UdUi_data;
    // Does nothing before UiKtMapConstruct has set the forms.
    if (!panels[0].form)
        return;
    // Rebuilding two dozen menus takes a moment: say so with the cursor.
    const bool shown = u.shell && XtIsRealized(u.shell);
    if (shown) {
        if (!watch)
            watch = XCreateFontCursor(u.display, XC_watch);
        XDefineCursor(u.display, XtWindow(u.shell), watch);
        // Flushed so the watch cursor appears before the rebuild blocks the event loop.
        XFlush(u.display);
    }
    BuildPanels();
    if (shown) {
        XUndefineCursor(u.display, XtWindow(u.shell));
        XFlush(u.display);
    }
}

void UiKtMapUpdate()
{
    UdUi_Data& u = UdUi_data;
    if (!panels[0].form)
        return;
    // Rebuilds the menus when syncCounter has moved on since this screen was last brought in line.
    if (u.screenSync[UI_SCREEN_MAPPING] != u.syncCounter)
        UiKtMap_MakePulldowns();

    // A shift button releases shift in both layers: its shifted row is fixed.
    bool anyShift = false;
    for (int row = 0; row < UI_MAP_ROWS; row++) {
        const bool shift = PrimaryIsShift(row);
        anyShift = anyShift || shift;
        // The shifted row of a shift button is greyed, since it mirrors the primary row. Every
        // other shifted row is first made usable.
        SetRow(panels[1].menu[row], !shift);
    }
    if (anyShift) {
        UiKtMap_SetMappingPanelSensitivity(&panels[1], 1, 0);
    } else {
        // With no shift button, every shifted row is greyed, including those just enabled above,
        // and shift is unavailable.
        UiKtMap_SetMappingPanelSensitivity(&panels[1], 0, 0);
        shaping.shiftState = ShiftState::Unavailable;
    }

    // Rearranges only when the hand changed. The columns are unmanaged while their attachments
    // change and managed again afterwards.
    if (shaping.rightHanded != uiKtMapOrientation) {
        uiKtMapOrientation = shaping.rightHanded;
        for (UiKtMapPanel& p : panels) {
            for (Widget col : p.column)
                if (col)
                    XtUnmanageChild(col);
            if (shaping.rightHanded)
                UiKtMap_SetPanelRight(&p, 0);
            else
                UiKtMap_SetPanelLeft(&p, 0);
            for (Widget col : p.column)
                if (col)
                    XtManageChild(col);
        }
    }
    // Records this screen as in line with syncCounter, so the next update skips the rebuild unless
    // the counter moves.
    u.screenSync[UI_SCREEN_MAPPING] = u.syncCounter;
}

const UiKtMapPanel* UiKtMap_Panel(int shifted)
{
    // Any non-zero argument selects the shifted panel.
    return &panels[shifted ? 1 : 0];
}
