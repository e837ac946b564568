// SPDX-License-Identifier: MIT
// The LPFK Labels screen (screen 11): the key grid showing each key's
// label, the CATIA function names not yet on a key, and "Reset Function".
// A key chosen, then a name chosen, puts the name on the key.
#include <Xm/List.h>
#include <Xm/PushB.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"
#include "uilpfk.h"
#include "uilpfkgrid.h"
#include "uilpfklabels.h"
#include "uiplace.h"

namespace {

// ---- layout, in percent of the screen ----
constexpr UiBox kGridBox = {2, 62, 2, 96};
constexpr UiBox kListBox = {65, 98, 4, 84};
constexpr UiBox kResetBox = {70, 93, 87, 96};
// Colour slots of a key: as every key, and while chosen.
constexpr int kKeyColor = 3, kChosenColor = 0;

void UiLpfkLab_ButtonCB(Widget, XtPointer key, XtPointer);
void UiLpfkLab_ListCB(Widget, XtPointer, XtPointer call);
void UiLpfkLab_ResetCB(Widget, XtPointer, XtPointer);

UiLpfkGrid grid;
Widget list;
std::vector<const char*> offered;  // the names the list shows, in its order
int lpfkSelect = -1;

UdUi_Data& U()
{
    return UdUi_data;
}

void Colour(int key, bool chosen)
{
    if (key >= 0)
        XtVaSetValues(grid.keys[key], XmNbackground, U().colors[chosen ? kChosenColor : kKeyColor], XmNforeground,
                      U().colors[chosen ? kKeyColor : 0], nullptr);
}

// The list: every name that no key carries, in the names' order.
void RebuildList()
{
    const TlTokenList* palette = UiLpfk_Palette(&shaping.config);
    std::vector<const char*> labels;
    for (int k = 0; palette && k < LPFK_KEYS; k++)
        labels.push_back(palette->items[1 + k]);
    const LpfkStrings& strings = loadStrings();
    std::vector<const char*> names;
    for (const std::string& n : strings.names)
        names.push_back(n.c_str());
    offered.assign(names.size(), nullptr);
    offered.resize(static_cast<size_t>(ExclusiveList(offered.data(), labels.data(), names.data(),
                                                     static_cast<int>(labels.size()), static_cast<int>(names.size()))));
    XmListDeleteAllItems(list);
    QrvXmSetList(list, offered.data(), static_cast<int>(offered.size()));
    XmListDeselectAllItems(list);
}

// Key k gets a label, in the palette and on its face; the choice ends.
void Label(int key, const char* label)
{
    UiLpfk_SetPaletteLabel(&shaping.config, key, label);
    QrvXmSetLabel(grid.keys[key], label);
    Colour(key, false);
    lpfkSelect = -1;
    shaping.configModified = 1;
    RebuildList();
}

void UiLpfkLab_ButtonCB(Widget, XtPointer key, XtPointer)
{
    Colour(lpfkSelect, false);
    lpfkSelect = UiFromData(key);
    Colour(lpfkSelect, true);
}

void UiLpfkLab_ListCB(Widget, XtPointer, XtPointer call)
{
    const auto* chosen = static_cast<XmListCallbackStruct*>(call);
    const int item = chosen ? chosen->item_position - 1 : -1;
    if (lpfkSelect >= 0 && item >= 0 && static_cast<size_t>(item) < offered.size())
        Label(lpfkSelect, std::string(offered[static_cast<size_t>(item)]).c_str());
    XmListDeselectAllItems(list);
}

void UiLpfkLab_ResetCB(Widget, XtPointer, XtPointer)
{
    if (lpfkSelect >= 0)
        Label(lpfkSelect, " ");
}

}  // namespace

void UiLpfkLabelConstruct(Widget form)
{
    UiLpfkGrid_Construct(&grid, form, "UiLpfkLabelGrid", UiLpfkLab_ButtonCB, 1, nullptr);
    UiPlace(grid.form, kGridBox);
    list = XmCreateScrolledList(form, const_cast<char*>("UiLpfkLabelList"), nullptr, 0);
    XtVaSetValues(list, XmNselectionPolicy, XmSINGLE_SELECT, XmNbackground, U().colors[1], XmNforeground,
                  U().colors[0], XmNfontList, U().fonts[UI_BUTTON_FONT], nullptr);
    UiPlace(XtParent(list), kListBox);
    XtAddCallback(list, XmNsingleSelectionCallback, UiLpfkLab_ListCB, nullptr);
    XtManageChild(list);
    Widget reset = UiPlaced("UiLpfkLabelReset", xmPushButtonWidgetClass, form, kResetBox);
    XtVaSetValues(reset, XmNfontList, U().fonts[UI_BUTTON_FONT], nullptr);
    QrvXmSetLabel(reset, U().strings[TEXT_RESETFUNC]);
    XtAddCallback(reset, XmNactivateCallback, UiLpfkLab_ResetCB, nullptr);
    lpfkSelect = -1;
    U().screenSync[UI_SCREEN_LPFK_LABELS] = -1;  // the first update fills the screen
}

void UiLpfkLabelUpdate()
{
    UdUi_Data& u = U();
    if (!list || u.screenSync[UI_SCREEN_LPFK_LABELS] == u.syncCounter)
        return;
    UiLpfk_EnsurePalette(&shaping.config);
    Colour(lpfkSelect, false);
    lpfkSelect = -1;
    UiLpfkGrid_ShowLabels(&grid);
    RebuildList();
    u.screenSync[UI_SCREEN_LPFK_LABELS] = u.syncCounter;
}
