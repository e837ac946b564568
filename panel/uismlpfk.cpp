// SPDX-License-Identifier: MIT
// The small LPFK panel (screen 13): the key grid, the device buttons that
// keep their functions on the LPFK side (7, 8, 9 and B), two arrows that
// turn the pages, shift lock, keep on top and "More".
#include <Xm/ArrowB.h>
#include <Xm/Form.h>

#include <iterator>

#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"
#include "uikt.h"
#include "uilpfk.h"
#include "uilpfkgrid.h"
#include "uism.h"

namespace {

// ---- layout, in percent of the panel, left-handed (the right hand's is its mirror) ----
constexpr UiBox kGridBox = {2, 98, 2, 60};
// The row of device buttons and page arrows lies between the grid, which ends at 60, and the shift
// lock row below.
constexpr int kButtonsTop = 64, kButtonsBottom = 82;
// A device button face on this panel, with its left and right edges in percent for the left hand;
// the right hand gets them through UiMirror.
struct Button {
    const char* name;
    int index;  // device button index (0 to 11)
    int left, right;
};
// One entry for each element of faces, in the same order; the index is what UiSm_Face and
// UiSm_FaceText are given for that face.
constexpr Button kButtons[] = {
    {"UiSmLpfkLeftButton", 6, 3, 18},
    {"UiSmLpfkLeftButton", 7, 20, 35},
    {"UiSmLpfkLeftButton", 8, 37, 52},
    {"UiSmLpfkRightButtonB", 10, 58, 73},
};
// The page arrows sit to the right of the four faces for the left hand.
constexpr int kUpLeft = 77, kUpRight = 86, kDownLeft = 88, kDownRight = 97;

UiLpfkGrid grid;
Widget faces[4], up, down, shiftLock, onTop, more;
// Arrange stores only 0 or 1 here, so -1 makes the first UiSmLpfkUpdate place the faces and arrows
// for the current hand.
int UiSmLpfk_Orientation = -1;
// Font set from UiSm_FitTexts at the last update: 0 full size, 6 small, -1 no text.
int showFont = 0;

// All boxes in the button row share the row's top and bottom; only the horizontal edges come from
// the caller.
UiBox Box(int left, int right, bool rightHanded)
{
    const UiBox box = {left, right, kButtonsTop, kButtonsBottom};
    return rightHanded ? UiMirror(box) : box;
}

// The orientation is recorded first, so the next update compares against the hand that was just
// laid out.
void Arrange(bool right)
{
    UiSmLpfk_Orientation = right;
    for (size_t i = 0; i < std::size(kButtons); i++)
        UiPlace(faces[i], Box(kButtons[i].left, kButtons[i].right, right));
    UiPlace(up, Box(kUpLeft, kUpRight, right));
    UiPlace(down, Box(kDownLeft, kDownRight, right));
}

// The client data is 1 for the down arrow and 0 for the up arrow, as set by Arrow.
void PageCB(Widget, XtPointer down, XtPointer)
{
    if (down)
        UiLpfk_PageDown();
    else
        UiLpfk_PageUp();
}

// The box given here is only a starting place; Arrange moves the arrow into its real spot on the
// first update.
Widget Arrow(const char* name, Widget form, unsigned char direction, bool pageDown)
{
    Widget w = UiPlaced(name, xmArrowButtonWidgetClass, form, {0, 10, kButtonsTop, kButtonsBottom});
    XtVaSetValues(w, XmNarrowDirection, direction, nullptr);
    XtAddCallback(w, XmNactivateCallback, PageCB, reinterpret_cast<XtPointer>(pageDown ? 1 : 0));
    return w;
}

}  // namespace

// The faces start at their left-hand boxes and the arrows at a placeholder spot; resetting the
// orientation lets UiSmLpfkUpdate lay everything out for whichever hand is configured.
void UiSmLpfkConstruct(Widget form)
{
    UiLpfkGrid_Construct(&grid, form, "UiSmLpfkGrid", UiLpfk_LpfkButtonCB, 0, UiLpfk_ButtonEH);
    UiPlace(grid.form, kGridBox);
    for (size_t i = 0; i < std::size(kButtons); i++)
        faces[i] = UiSm_Face(kButtons[i].name, form, Box(kButtons[i].left, kButtons[i].right, false),
                             kButtons[i].index);
    up = Arrow("UiSmLpfkUp", form, XmARROW_UP, false);
    down = Arrow("UiSmLpfkDown", form, XmARROW_DOWN, true);
    shiftLock = UiSm_Toggle("UiSmLpfkShiftLock", form, UI_SM_SHIFTLOCK_BOX, 28, UiKt_ShiftLockCB);
    onTop = UiSm_Toggle("UiSmLpfkOnTop", form, UI_SM_ONTOP_BOX, 19, UiKt_KeepOnTopCB);
    more = UiSm_PushButton("UiSmLpfkMore", form, UI_SM_MORE_BOX, UiSmLpfk_MoreCB, 0);
    QrvXmSetLabel(more, UdUi_data.strings[TEXT_MORE]);
    UiSmLpfk_Orientation = -1;  // the first update arranges
}

// The early return covers a call before construction, when more is still null; the texts are
// fitted first, then the labels and the layout are refreshed.
void UiSmLpfkUpdate()
{
    if (!more)
        return;
    const UiSmText texts[] = {{shiftLock, UI_TAB_FONT}, {onTop, UI_TAB_FONT}, {more, UI_BUTTON_FONT},
                              {faces[0], UI_BUTTON_FONT}, {faces[1], UI_BUTTON_FONT}, {faces[2], UI_BUTTON_FONT},
                              {faces[3], UI_BUTTON_FONT}};
    // UiSm_FitTexts also fits the strip's shared mode toggles and tooltip line, so they follow
    // this panel's size while it is on view.
    showFont = UiSm_FitTexts(more, texts, static_cast<int>(std::size(texts)));
    UiSm_RestTooltip();
    UiSm_UpdateToggles(shiftLock, onTop);
    // Moving the widgets happens only when the hand has changed since the last Arrange.
    if (shaping.rightHanded != UiSmLpfk_Orientation)
        Arrange(shaping.rightHanded);
    const bool shifted = Shifted(shaping.shiftState);
    for (size_t i = 0; i < std::size(kButtons); i++) {
        char face[8];
        // Each face shows the text of its device button, from the shifted layer while shift is on.
        UiSm_FaceText(face, sizeof face, kButtons[i].index, shifted);
        QrvXmSetLabel(faces[i], face);
    }
    // Marks the page of the grid that is now in use.
    UiLpfkGrid_SetHighlight(&grid, shaping.lpfkPage);
}

void UiSmLpfk_MoreCB(Widget, XtPointer, XtPointer)
{
    UiKtShowBig(UI_SCREEN_LPFK_GENERAL);
}
