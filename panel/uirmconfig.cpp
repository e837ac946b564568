// SPDX-License-Identifier: MIT
#include "uirmconfig.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>

#include <cstring>
#include <string>
#include <vector>

#include "context.h"
#include "qrvxm.h"
#include "uidata.h"
#include "uikt.h"
#include "configlist.h"
#include "uiktconfig.h"

namespace {

// ---- layout ----
constexpr int kMargin = 10;
// Pixel offsets of the Delete button from the form's left and top edges.
constexpr int kDeleteX = 300, kDeleteY = 450;
constexpr int kListAboveDelete = 15;

Widget list;
// The zero-based position chosen in the list, or -1 when nothing is chosen.
int ListSelect = -1;   // the selected position from 0, or -1
int CurrentApp = -1;   // where the configuration in force stands in the list
UdUi_ConfigFileList userList;

// The user's own configurations, read without losing the name of the one
// in force (the list reader takes an unlisted name as a path and forgets it).
void ReadUserList()
{
    // The name in force is saved first and written back after the read, truncated to the buffer if
    // it is too long.
    std::string current = shaping.config.appName;
    CurrentApp = UiKt_GetConfigFiles(&userList, daemonContext.homeDir, 2);
    snprintf(shaping.config.appName, sizeof shaping.config.appName, "%s", current.c_str());
}

}  // namespace

void UiKtRmConfigConstruct(Widget form)
{
    const Pixel bg = UdUi_data.colors[1], fg = UdUi_data.colors[0];
    ListSelect = -1;
    // The heading sits kMargin pixels in from the form's top-left corner.
    Widget label = XtVaCreateManagedWidget("Remove", xmLabelWidgetClass, form, XmNfontList,
                                           UdUi_data.fonts[UI_DESCRIPT_FONT], XmNbackground, bg, XmNforeground, fg,
                                           XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kMargin, XmNtopAttachment,
                                           XmATTACH_FORM, XmNtopOffset, kMargin, nullptr);
    QrvXmSetLabel(label, UdUi_data.strings[TEXT_DELCUST]);

    Widget remove = XtVaCreateManagedWidget("Delete", xmPushButtonWidgetClass, form, XmNfontList,
                                            UdUi_data.fonts[UI_BUTTON_FONT], XmNbackground, bg, XmNforeground, fg,
                                            XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kDeleteX,
                                            XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kDeleteY, nullptr);
    QrvXmSetLabel(remove, UdUi_data.strings[TEXT_DELCONFIG]);
    XtAddCallback(remove, XmNactivateCallback, UiKtRmCon_DeleteCB, nullptr);

    // Single selection, with the scroll bars always shown.
    Arg args[] = {{XmNselectionPolicy, XmSINGLE_SELECT},
                  {XmNfontList, reinterpret_cast<XtArgVal>(UdUi_data.fonts[UI_BUTTON_LABEL_FONT])},
                  {XmNscrollBarDisplayPolicy, XmSTATIC}};
    list = XmCreateScrolledList(form, const_cast<char*>("UiKtCustList"), args, XtNumber(args));
    // The list fills the space from the heading down to 15 pixels above the Delete button, with
    // kMargin pixels on each side.
    XtVaSetValues(XtParent(list), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kMargin, XmNrightAttachment,
                  XmATTACH_FORM, XmNrightOffset, kMargin, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label,
                  XmNtopOffset, kMargin, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, remove,
                  XmNbottomOffset, kListAboveDelete, nullptr);
    XtAddCallback(list, XmNsingleSelectionCallback, UiKtRmCon_ListCB, nullptr);
    XtManageChild(list);
}

void UiKtRmConfigUpdate()
{
    if (!list)
        return;
    // The files are read again on every update, so the list shows what is on disk now; when none
    // are found the list is simply emptied.
    ReadUserList();
    if (userList.numFiles == 0) {
        XmListDeleteAllItems(list);
        return;
    }
    // The names are copied into a vector of const char* to match QrvXmSetList's parameter.
    std::vector<const char*> names(userList.names, userList.names + userList.numFiles);
    QrvXmSetList(list, names.data(), userList.numFiles);
}

void UiKtRmCon_ListCB(Widget, XtPointer, XtPointer call)
{
    const auto* cb = static_cast<XmListCallbackStruct*>(call);
    const int position = cb->item_position - 1;
    // Choosing the item already chosen, or ending with nothing selected, clears the choice:
    // choosing position 3 twice gives 2 and then -1.
    ListSelect = cb->selected_item_count == 0 || position == ListSelect ? -1 : position;
}

void UiKtRmCon_DeleteCB(Widget, XtPointer, XtPointer)
{
    if (ListSelect < 0)
        return;
    // The files are read again before deleting, and the check below skips the delete when the list
    // has shrunk so that the chosen position no longer exists.
    ReadUserList();
    if (ListSelect < userList.numFiles)
        UiKtTakeResult(ConfigRemove(userList.paths[ListSelect], userList.names[ListSelect]));
    // Afterwards the selection is cleared, the list is refreshed, and ListSelect goes back to -1.
    XmListDeselectAllItems(list);
    UiKtRmConfigUpdate();
    ListSelect = -1;
}
