// SPDX-License-Identifier: MIT
#include "uilpfkgrid.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>

#include <cstdint>
#include <cstdio>

#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"
#include "uilpfklabels.h"
#include "uiplace.h"

namespace {

// ---- layout, in percent of the grid and of a row ----
constexpr int kRowHeight = 16;                                // without row numbers
// With row numbers the rows start 10% down and are 15% tall, so row 5 spans 85 to 100; without
// them each row is 16% tall from the top, so row 5 spans 80 to 96.
constexpr int kNumberedTop = 10, kNumberedRowHeight = 15;     // with them
constexpr int kKeyWidth = 14, kKeyPitch = 16;
// The row number's label takes 0 to 4% of the row (kNumberRight), so numbered grids start their
// keys at 4% rather than 2%.
constexpr int kKeysLeft = 2, kNumberedKeysLeft = 4;           // the number takes the room before the keys
constexpr int kNumberRight = 4;
// Keys per row, and the first place (of six) a row's keys take.
constexpr int kRowKeys[LPFK_ROWS] = {4, 6, 6, 6, 6, 4};
// Rows of four keys start at place 1 of six so they sit centred under the six-key rows: with no
// row numbers, key 0 of row 0 spans 2 + 1 × 16 = 18 to 32 instead of 2 to 16.
constexpr int kFirstPlace[LPFK_ROWS] = {1, 0, 0, 0, 0, 1};
// Colour slots.
constexpr int kRowColor = 4, kHighlightColor = 0, kKeyColor = 3;

// Looks up the pixel of a colour slot in the shared panel data.
Pixel Color(int slot)
{
    return UdUi_data.colors[slot];
}

}  // namespace

// Sums the key counts of the rows before `row`: row 2 gives 4 + 6 = 10. Row 0 or a negative row
// gives 0, and any row from 6 up gives the full 32.
int UiLpfk_RowStart(int row)
{
    int key = 0;
    for (int r = 0; r < row && r < LPFK_ROWS; r++)
        key += kRowKeys[r];
    return key;
}

// The zero fill leaves every numbers entry null when row numbers are off, and highlighted is then
// set to -1 so no row starts highlighted.
void UiLpfkGrid_Construct(UiLpfkGrid* g, Widget parent, const char* name, XtCallbackProc keyCallback,
                          int showRowNumbers, XtEventHandler pointed)
{
    *g = {};
    g->highlighted = -1;
    g->form = XtVaCreateManagedWidget(name, xmFormWidgetClass, parent, XmNbackground, Color(1), nullptr);
    const int keysLeft = showRowNumbers ? kNumberedKeysLeft : kKeysLeft;
    for (int r = 0; r < LPFK_ROWS; r++) {
        const int top = showRowNumbers ? kNumberedTop + r * kNumberedRowHeight : r * kRowHeight;
        const int height = showRowNumbers ? kNumberedRowHeight : kRowHeight;
        g->rows[r] = UiPlaced("row", xmFormWidgetClass, g->form, {0, 100, top, top + height});
        XtVaSetValues(g->rows[r], XmNbackground, Color(kRowColor), nullptr);
        if (showRowNumbers) {
            char number[4];
            // The buffer holds the one-digit numbers "1" to "6" and their terminator.
            snprintf(number, sizeof number, "%d", r + 1);
            g->numbers[r] = UiPlaced(number, xmLabelWidgetClass, g->rows[r], {0, kNumberRight, 0, 100});
            XtVaSetValues(g->numbers[r], XmNbackground, Color(kRowColor), XmNforeground, Color(kKeyColor),
                          XmNfontList, UdUi_data.fonts[UI_MENU_FONT], XmNrecomputeSize, False, nullptr);
        }
        for (int i = 0; i < kRowKeys[r]; i++) {
            // Keys are numbered across the whole grid: the first key of row 1 is 4, and the last
            // key of row 5 is 28 + 3 = 31.
            const int k = UiLpfk_RowStart(r) + i;
            // Worked example, row 1 key 5 with row numbers: 4 + (0 + 5) × 16 = 84, so the key
            // spans 84 to 98.
            const int left = keysLeft + (kFirstPlace[r] + i) * kKeyPitch;
            Widget key = UiPlaced(" ", xmPushButtonWidgetClass, g->rows[r], {left, left + kKeyWidth, 10, 90});
            XtVaSetValues(key, XmNbackground, Color(kKeyColor), XmNforeground, Color(0), XmNfontList,
                          UdUi_data.fonts[UI_MENU_FONT], XmNrecomputeSize, False, nullptr);
            // The same client data goes to both the activate callback and the pointer handler, so
            // each receives the grid-wide key index k.
            XtPointer data = UiData(k);
            // Either handler may be null; a null one is not attached.
            if (keyCallback)
                XtAddCallback(key, XmNactivateCallback, keyCallback, data);
            if (pointed)
                XtAddEventHandler(key, EnterWindowMask | LeaveWindowMask, False, pointed, data);
            // The row sizes total 4 + 6 × 4 + 4 = 32, so keys[0] to keys[31] are each filled once.
            g->keys[k] = key;
        }
    }
}

// Each face shows the palette label of the configuration in force, or the default label where that
// configuration has no palette.
void UiLpfkGrid_ShowLabels(UiLpfkGrid* g)
{
    for (int k = 0; k < LPFK_GRID_KEYS; k++)
        QrvXmSetLabel(g->keys[k], UiLpfk_KeyLabel(&shaping.config, k).c_str());
}

// The previous row gets its plain colour back before the new one is set. A row outside 0 to 5,
// such as -1, leaves no row highlighted.
void UiLpfkGrid_SetHighlight(UiLpfkGrid* g, int row)
{
    if (g->highlighted >= 0)
        XtVaSetValues(g->rows[g->highlighted], XmNbackground, Color(kRowColor), nullptr);
    g->highlighted = -1;
    if (row >= 0 && row < LPFK_ROWS) {
        XtVaSetValues(g->rows[row], XmNbackground, Color(kHighlightColor), nullptr);
        g->highlighted = row;
    }
}
