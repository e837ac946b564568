// SPDX-License-Identifier: MIT
// The LPFK Button Mapping screen (screen 9): the key grid on the left, and
// on the right the primary and the shifted mapping panels of the buttons
// the LPFK side leaves to the user: 7, 8, 9 and B. A and C turn the pages,
// which their fixed menus say; 1 to 6 address the keys.
#include <Xm/Form.h>

#include "uibuild.h"
#include "uidata.h"
#include "uiktlogic.h"
#include "uiktmap.h"
#include "uilpfk.h"
#include "uilpfkgrid.h"
#include "uiplace.h"

namespace {

// ---- layout, in percent of the screen ----
constexpr UiBox kGridBox = {1, 33, 3, 97};
constexpr UiBox kPanelBox[2] = {{35, 99, 1, 49}, {35, 99, 51, 99}};  // primary, shifted
constexpr const char* kPanelName[2] = {"UiLpfkMapPrimaryForm", "UiLpfkMapShiftedForm"};
constexpr int kAllButScroll = 1;  // sensitivity mode: every row but A and C

UiLpfkGrid grid;
UiKtMapPanel panels[2];
int orientation = -1;  // the hand the panels are arranged for; -1 none since built

UdUi_Data& U()
{
    return UdUi_data;
}

void BuildPanels()
{
    const std::vector<std::string> items = UiKtMap_MakeButtonList(&shaping.config);
    for (int s = 0; s < 2; s++) {
        UiKtMap_DestroyMappingPanel(&panels[s]);
        UiKtMap_CreateMappingPanel(&panels[s], s, UiKtMap_RemapCallbacks.data(), items, 1);
    }
    orientation = -1;
    U().screenSync[UI_SCREEN_LPFK_MAPPING] = U().syncCounter;
}

// The shifted panel is usable only while some button carries the shift
// function, and never on the rows of those buttons.
void SetSensitivity()
{
    const TlConfig& c = shaping.config;
    bool anyShift = false;
    for (int row = 0; row < UI_MAP_ROWS; row++)
        anyShift = anyShift || UiKtMap_IsShift(&c, c.buttonUser[shaping.deviceClass][row]);
    UiKtMap_SetMappingPanelSensitivity(&panels[0], 1, kAllButScroll);
    UiKtMap_SetMappingPanelSensitivity(&panels[1], anyShift ? 1 : 0, kAllButScroll);
    // A shift button's shifted row is fixed: it releases the shift.
    for (int row = 0; row < UI_MAP_ROWS; row++) {
        Widget menu = panels[1].menu[row];
        if (menu && UiKtMap_IsShift(&c, c.buttonUser[shaping.deviceClass][row])) {
            XtSetSensitive(menu, False);
            XtVaSetValues(menu, XmNforeground, U().colors[4], nullptr);
        }
    }
}

}  // namespace

void UiLpfkMapConstruct(Widget form)
{
    UiLpfkGrid_Construct(&grid, form, "UiLpfkMapGrid", UiLpfk_LpfkButtonCB, 0, UiLpfk_ButtonEH);
    UiPlace(grid.form, kGridBox);
    for (int s = 0; s < 2; s++) {
        panels[s] = UiKtMapPanel{};
        panels[s].form = UiBorderedForm(kPanelName[s], form);
        UiPlace(panels[s].form, kPanelBox[s]);
        XtManageChild(panels[s].form);
    }
    BuildPanels();
}

void UiLpfkMapUpdate()
{
    if (!panels[0].form)
        return;
    UdUi_Data& u = U();
    if (u.screenSync[UI_SCREEN_LPFK_MAPPING] != u.syncCounter)
        BuildPanels();
    UiLpfkGrid_ShowLabels(&grid);
    SetSensitivity();
    if (shaping.rightHanded != orientation) {
        orientation = shaping.rightHanded;
        for (UiKtMapPanel& p : panels) {
            if (shaping.rightHanded)
                UiKtMap_SetPanelRight(&p, 1);
            else
                UiKtMap_SetPanelLeft(&p, 1);
        }
    }
}
