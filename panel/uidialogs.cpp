// SPDX-License-Identifier: MIT
#include "uidialogs.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>

#include <cctype>
#include <cstring>
#include <string>

#include "qrvxm.h"
#include "uidata.h"
#include "uiresources.h"

namespace {

// ---- layout ----
constexpr int kMessageWidth = 550, kMessageHeight = 180;
constexpr int kSaveMargin = 10, kSaveGap = 10;
constexpr int kSaveButtonsLeft = 10, kSaveButtonsRight = 90;  // percent of the dialog's width
// A configuration name has at most this many characters.
constexpr size_t kMaxNameLength = 24;

// Null until UiErrorConstruct, UiConfirmConstruct and UiSaveConstruct run; Show returns for a null
// dialog.
Widget errorDialog, confirmDialog, saveDialog, saveField;
// What the answers of the dialog on view do.
std::function<void()> onOk, onYes, onNo;
// Replaced only when UiShowSaveDialog is given a function, so a dialog reopened without one keeps
// the earlier action.
std::function<void(const std::string&)> onSave;

UdUi_Data& U()
{
    return UdUi_data;
}

void Show(Widget dialog)
{
    if (!dialog)
        return;
    XtManageChild(dialog);
    // Raising needs a realized shell; the window raised is that of the dialog shell,
    // XtParent(dialog).
    if (U().shell && XtIsRealized(U().shell))
        XRaiseWindow(XtDisplay(dialog), XtWindow(XtParent(dialog)));
}

// Colours, the version title and modality of every dialog.
void Dress(Widget dialog)
{
    // XmDIALOG_PRIMARY_APPLICATION_MODAL keeps input from the rest of the application's windows
    // while the dialog is up.
    XtVaSetValues(dialog, XmNbackground, U().colors[1], XmNforeground, U().colors[0], XmNdialogStyle,
                  XmDIALOG_PRIMARY_APPLICATION_MODAL, nullptr);
    QrvXmSetTitle(dialog, UdUi_versionTitle(U().strings[TEXT_QRVTITLE]).c_str());
}

// A message box's children in the panel's colours and button font.
void DressChildren(Widget box)
{
    // Only the message label and the OK and Cancel buttons are dressed; the help button keeps its
    // defaults.
    for (int child : {XmDIALOG_MESSAGE_LABEL, XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON}) {
        Widget w = XmMessageBoxGetChild(box, static_cast<unsigned char>(child));
        XtVaSetValues(w, XmNfontList, U().fonts[UI_BUTTON_FONT], XmNbackground, U().colors[1], XmNforeground,
                      U().colors[0], nullptr);
    }
}

bool Blank(const std::string& s)
{
    // The cast to unsigned char keeps isspace's argument non-negative for bytes above 127; an
    // empty name counts as blank.
    for (unsigned char c : s)
        if (!isspace(c))
            return false;
    return true;
}

}  // namespace

std::string UiSaveName()
{
    // XmTextFieldGetString returns a string the caller frees with XtFree; with no field the name
    // is empty.
    char* s = saveField ? XmTextFieldGetString(saveField) : nullptr;
    std::string text = s ? s : "";
    XtFree(s);
    return text;
}

namespace {

void CloseSave(Widget, XtPointer, XtPointer)
{
    // The buttons close the dialog themselves because XmNautoUnmanage is off for it.
    XtUnmanageChild(saveDialog);
}

}  // namespace

void UiErrorConstruct(Widget shell)
{
    errorDialog = XmCreateMessageDialog(shell, const_cast<char*>("UiErrorDialog"), nullptr, 0);
    Dress(errorDialog);
    // Only the message dialog gets a fixed size.
    XtVaSetValues(errorDialog, XmNwidth, kMessageWidth, XmNheight, kMessageHeight, nullptr);
    // The message dialog keeps only OK: Cancel and Help are unmanaged.
    XtUnmanageChild(XmMessageBoxGetChild(errorDialog, XmDIALOG_CANCEL_BUTTON));
    XtUnmanageChild(XmMessageBoxGetChild(errorDialog, XmDIALOG_HELP_BUTTON));
    DressChildren(errorDialog);
    QrvXmSetLabel(XmMessageBoxGetChild(errorDialog, XmDIALOG_OK_BUTTON), U().strings[TEXT_OK]);
    XtAddCallback(errorDialog, XmNokCallback, UiError_OKButtonCB, nullptr);
}

void UiConfirmConstruct(Widget shell)
{
    confirmDialog = XmCreateMessageDialog(shell, const_cast<char*>("UiConfirmDialog"), nullptr, 0);
    Dress(confirmDialog);
    XtUnmanageChild(XmMessageBoxGetChild(confirmDialog, XmDIALOG_HELP_BUTTON));
    DressChildren(confirmDialog);
    QrvXmSetLabel(XmMessageBoxGetChild(confirmDialog, XmDIALOG_OK_BUTTON), U().strings[TEXT_YES]);
    QrvXmSetLabel(XmMessageBoxGetChild(confirmDialog, XmDIALOG_CANCEL_BUTTON), U().strings[TEXT_NO]);
    XtAddCallback(confirmDialog, XmNokCallback, UiConfirm_YesCB, nullptr);
    XtAddCallback(confirmDialog, XmNcancelCallback, UiConfirm_NoCB, nullptr);
}

void UiSaveConstruct(Widget shell)
{
    saveDialog = XmCreateFormDialog(shell, const_cast<char*>("UiSaveDialog"), nullptr, 0);
    Dress(saveDialog);
    // With auto-unmanage off, a button press does not close the form dialog; CloseSave does that.
    XtVaSetValues(saveDialog, XmNautoUnmanage, False, nullptr);
    const Pixel bg = U().colors[1], fg = U().colors[0];
    Widget label = XtVaCreateManagedWidget(
        "UiSaveLabel", xmLabelWidgetClass, saveDialog, XmNfontList, U().fonts[UI_DESCRIPT_FONT], XmNbackground, bg,
        XmNforeground, fg, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kSaveMargin, XmNleftAttachment,
        XmATTACH_FORM, XmNleftOffset, kSaveMargin, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kSaveMargin,
        nullptr);
    QrvXmSetLabel(label, U().strings[TEXT_FILESAVE]);
    saveField = XtVaCreateManagedWidget("UiSaveNameText", xmTextFieldWidgetClass, saveDialog, XmNtopAttachment,
                                        XmATTACH_WIDGET, XmNtopWidget, label, XmNtopOffset, kSaveGap,
                                        XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kSaveMargin,
                                        XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kSaveMargin, nullptr);
    auto button = [&](const char* name, int text, int left, int right) {
        Widget b = XtVaCreateManagedWidget(
            name, xmPushButtonWidgetClass, saveDialog, XmNfontList, U().fonts[UI_BUTTON_FONT], XmNbackground, bg,
            XmNforeground, fg, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, saveField, XmNtopOffset, kSaveGap,
            XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kSaveMargin, XmNleftAttachment, XmATTACH_POSITION,
            XmNleftPosition, left, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, right, nullptr);
        QrvXmSetLabel(b, U().strings[text]);
        XtAddCallback(b, XmNactivateCallback, CloseSave, nullptr);  // any button closes the dialog
        return b;
    };
    // OK spans 10 to 40 percent of the width and Cancel 60 to 90; 54 and 55 index the texts table.
    Widget ok = button("UiSaveOKButton", 54, kSaveButtonsLeft, 40);
    button("UiSaveCancelButton", 55, 60, kSaveButtonsRight);
    // UiSave_OKCB is added after CloseSave, so the dialog has already closed when the name is
    // checked. A name that is too long reopens it through the message's OK.
    XtAddCallback(ok, XmNactivateCallback, UiSave_OKCB, nullptr);
    // Focus starts in the name field, and Return there presses OK.
    XtVaSetValues(saveDialog, XmNinitialFocus, saveField, XmNdefaultButton, ok, nullptr);
}

void UiShowMessageText(int reason, const char* text, std::function<void()> ok)
{
    // The reason is stored before showing, so the record tells which message is on view.
    U().messageReason = reason;
    // The earlier answer is replaced; an empty ok leaves OK with nothing to run.
    onOk = std::move(ok);
    QrvXmSetMessage(errorDialog, text);
    Show(errorDialog);
}

void UiShowMessage(int reason, std::function<void()> ok)
{
    // reason must be an index into the texts table.
    UiShowMessageText(reason, U().strings[reason], std::move(ok));
}

void UiAskConfirm(int reason, std::function<void()> yes, std::function<void()> no)
{
    // Both answers are replaced on each call; an empty no makes No only close the dialog.
    U().confirmReason = reason;
    onYes = std::move(yes);
    onNo = std::move(no);
    QrvXmSetMessage(confirmDialog, U().strings[reason]);
    Show(confirmDialog);
}

void UiShowSaveDialog(const char* name, std::function<void(const std::string&)> save)
{
    if (save)
        onSave = std::move(save);
    if (saveField && name) {
        XmTextFieldSetString(saveField, const_cast<char*>(name));
        XmTextFieldSetInsertionPosition(saveField, XmTextFieldGetLastPosition(saveField));  // ready to edit
    }
    Show(saveDialog);
}

namespace {

// The answer runs from a copy: it may open the dialog again with new answers.
void Run(const std::function<void()>& answer)
{
    if (std::function<void()> run = answer)
        run();
}

}  // namespace

void UiError_OKButtonCB(Widget, XtPointer, XtPointer)
{
    Run(onOk);
}

void UiConfirm_YesCB(Widget, XtPointer, XtPointer)
{
    Run(onYes);
}

void UiConfirm_NoCB(Widget, XtPointer, XtPointer)
{
    Run(onNo);
}

void UiSave_OKCB(Widget, XtPointer, XtPointer)
{
    // The checks run in order: blank or empty first, then longer than kMaxNameLength (a
    // 25-character name fails). Only a usable name reaches onSave.
    const std::string name = UiSaveName();
    if (Blank(name))
        UiShowMessage(TEXT_BADSAVENAME);
    else if (name.size() > kMaxNameLength)
        UiShowMessage(TEXT_CONFIGNAMETOOLONG, [] { UiShowSaveDialog(nullptr); });  // the name was too long: let the user shorten it
    else if (onSave)
        onSave(name);
}

Widget UiErrorDialog()
{
    return errorDialog;
}

Widget UiConfirmDialog()
{
    return confirmDialog;
}

Widget UiSaveDialog()
{
    return saveDialog;
}
