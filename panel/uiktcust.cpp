// SPDX-License-Identifier: MIT
// The Custom Functions screen (screen 3, and 10 on the LPFK side): keystroke
// macros recorded from the keys typed into the command text, given a label,
// and then listed for modifying and deleting.
#include "uiktcust.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"
#include "uidialogs.h"
#include "udui.h"
#include "uiktcustfuncs.h"
#include "uiktcustkeys.h"
#include "uiktlogic.h"
#include "uiktmap.h"

namespace {

// ---- layout: pixels from the edges, and percent of the screen's or the
// create form's height ----
constexpr int kMargin = 10;
// The create form ends at 40 percent of the screen and the modify heading starts at 42
// (kModifyLabelTop), so a small band separates the two forms.
constexpr int kCreateFormBottom = 40;     // percent of the screen
constexpr int kCommandTop = 35;           // percent of the create form
constexpr int kLabelFieldRight = 20;
constexpr int kSetClearSide = 50;
constexpr int kModifyLabelTop = 42;       // percent of the screen
constexpr int kDeleteLeft = 40;           // percent of the modify form
constexpr int kGap = 10;

// Message shown when one more keystroke would make the string form reach CUST_TEXT_SIZE
// characters.
constexpr int kCommandTooLong = 110;

// Declared ahead because kButtons below names the callbacks before their definitions.
void UiKtCust_TextEH(Widget, XtPointer, XEvent* event, Boolean* continueDispatch);
void UiKtCust_BackspaceCB(Widget, XtPointer, XtPointer);
void UiKtCust_ClearFieldCB(Widget, XtPointer, XtPointer);
void UiKtCust_SetFuncCB(Widget, XtPointer, XtPointer);
void UiKtCust_ListSelectCB(Widget, XtPointer, XtPointer call);
void UiKtCust_DeleteCB(Widget, XtPointer, XtPointer);

// The screen's push buttons: name, text and what they do.
struct ButtonSpec {
    const char* name;
    // Index into U().strings for the button's label.
    int text;
    XtCallbackProc callback;
};
// Indexes into kButtons; the order must match the array's rows.
enum { kBackspace, kSetFunc, kClear, kDelete };
constexpr ButtonSpec kButtons[] = {
    {"UiKtCustBackspace", 38, UiKtCust_BackspaceCB},
    {"UiKtCustSetFunc", 39, UiKtCust_SetFuncCB},
    {"UiKtCustClear", 40, UiKtCust_ClearFieldCB},
    {"UiKtCustDelete", 41, UiKtCust_DeleteCB},
};

// State of the macro being edited, shared by every callback: the recorded press and release
// records, their count, and listReplace, which is the buttonCharacters index of the function
// chosen in the list, or -1 while a new function is being created.
UiKtCust_Key UiKtCust_keys[CUST_MAX_KEYS];
int nKeys = 0;
int listReplace = -1;
// Set once by CreateForm and CreateModifyForm; UiKtCustUpdate treats a null list as a sign that
// the screen is not built yet.
Widget labelField, command, list;

UdUi_Data& U()
{
    return UdUi_data;
}

// Every edit on this screen goes to shaping.config, which SetFuncCB and DeleteCB then mark
// modified through shaping.configModified.
TlConfig& Config()
{
    return shaping.config;
}

// Creates the widget through UiWidget with the given font and manages it at once; the callers
// attach it afterwards.
Widget Make(const char* name, WidgetClass cls, Widget parent, int font)
{
    Widget w = UiWidget(name, cls, parent, font);
    XtManageChild(w);
    return w;
}

Widget Label(const char* name, Widget parent, int text, int font)
{
    Widget w = Make(name, xmLabelWidgetClass, parent, font);
    QrvXmSetLabel(w, U().strings[text]);
    return w;
}

Widget Button(Widget parent, const ButtonSpec& b)
{
    Widget w = Make(b.name, xmPushButtonWidgetClass, parent, UI_BUTTON_FONT);
    QrvXmSetLabel(w, U().strings[b.text]);
    XtAddCallback(w, XmNactivateCallback, b.callback, nullptr);
    return w;
}

Widget BorderedForm(const char* name, Widget parent)
{
    Widget w = UiBorderedForm(name, parent);
    XtManageChild(w);
    return w;
}

// The command text shows the string form, with the insertion point at its end.
void ShowCommand(const char* text)
{
    XmTextSetString(command, const_cast<char*>(text));
    // Keeping the insertion point at the end makes the horizontally scrolled single line show the
    // newest keys.
    XmTextSetInsertionPosition(command, XmTextGetLastPosition(command));
}

// Rebuilds the text from the records. MakeStringFromKeystrokes also drops releases of ordinary
// keys from the array and updates nKeys, so the records stay in their compact form.
void ShowKeys()
{
    char text[CUST_TEXT_SIZE];
    MakeStringFromKeystrokes(UiKtCust_keys, &nKeys, text);
    ShowCommand(text);
}

// The function being modified is mapped to a button of the device: its
// label must stay, or the mapping would lose it.
bool ReplacedIsMapped()
{
    const TlConfig& c = Config();
    // False when creating (listReplace -1) or when the index lies outside the list; otherwise
    // UiKtMap_CheckForMappedChar is asked whether the current device class maps that label.
    return listReplace >= 0 && listReplace < c.numButtonCharacters &&
           UiKtMap_CheckForMappedChar(&c, shaping.deviceClass, c.buttonCharacters[listReplace].label);
}

// Every mapping menu offers the function list as it now is.
void FunctionsChanged()
{
    // Called after every change to the function list, before UiKtCustUpdate rebuilds this screen's
    // list.
    UdUi_UpdateSyncFlag();
    UiKtMap_MakePulldowns();
}

void ClearFields()
{
    // Resets the macro only and leaves listReplace alone. Callers that leave modify mode set it to
    // -1 first; otherwise a mapped function's label stays in the insensitive field.
    nKeys = 0;
    ShowCommand("");
    if (!ReplacedIsMapped()) {
        XmTextFieldSetString(labelField, const_cast<char*>(""));
        XtSetSensitive(labelField, True);
    }
}

void SetupDeleteFuncList(const TlConfig* c, Widget listWidget)
{
    // The rows show only the custom functions at the end of buttonCharacters, so row p (counted
    // from 1) is index p + first - 1. With 6 functions of which 2 are custom, first is 4 and row 1
    // is index 4.
    const int first = UiKtCust_FirstUserDefined(c);
    std::vector<std::string> items;
    for (int i = first; i < c->numButtonCharacters; i++)
        items.push_back(std::string(c->buttonCharacters[i].label) + "   " + c->buttonCharacters[i].keys);
    // The pointers come from items, which must outlive the QrvXmSetList call.
    std::vector<const char*> texts;
    for (const std::string& s : items)
        texts.push_back(s.c_str());
    XmListDeleteAllItems(listWidget);
    QrvXmSetList(listWidget, texts.data(), static_cast<int>(texts.size()));
    // No row stays selected, which matches listReplace being -1 after an update.
    XmListDeselectAllItems(listWidget);
}

std::string FieldText(Widget field)
{
    // Copies the Motif string so it can be freed here; a null result reads as an empty label.
    char* s = XmTextFieldGetString(field);
    std::string text = s ? s : "";
    XtFree(s);
    return text;
}

void UiKtCust_TextEH(Widget, XtPointer, XEvent* event, Boolean* continueDispatch)
{
    // Presses and releases are both recorded, so a modifier held across several keys can be told
    // apart from one released first.
    if (event->type != KeyPress && event->type != KeyRelease)
        return;
    *continueDispatch = False;  // the keys are recorded, not typed into the text
    char chars[16];
    KeySym sym = NoSymbol;
    // XLookupString supplies the keysym only to tell a key that has a symbol from one that has
    // none; the characters themselves are not used.
    XLookupString(&event->xkey, chars, sizeof chars, &sym, nullptr);
    // Keys beyond CUST_MAX_KEYS records are ignored without a message.
    if (sym == NoSymbol || nKeys >= CUST_MAX_KEYS)
        return;
    // Index 0 gives the unshifted keysym. Shift followed by a therefore records Shift_L and XK_a,
    // shown as "<Shift_L>a", rather than XK_A.
    const KeySym unshifted = XLookupKeysym(&event->xkey, 0);
    UiKtCust_keys[nKeys++] = {unshifted != NoSymbol ? unshifted : sym, event->type == KeyPress ? 1 : 0};
    char text[CUST_TEXT_SIZE];
    // A release of an ordinary key is appended here and then removed again by the compaction
    // inside MakeStringFromKeystrokes.
    if (MakeStringFromKeystrokes(UiKtCust_keys, &nKeys, text)) {
        ShowCommand(text);
        return;
    }
    nKeys--;  // the key that did not fit is not kept either
    UiShowMessage(kCommandTooLong);
}

void UiKtCust_BackspaceCB(Widget, XtPointer, XtPointer)
{
    if (nKeys == 0)
        return;
    // ShowKeys rebuilds the text from the edited records. For example, Control_L press, c press,
    // Control_L release becomes empty.
    UiKtCust_DropLastKey(UiKtCust_keys, &nKeys);
    ShowKeys();
}

void UiKtCust_ClearFieldCB(Widget, XtPointer, XtPointer)
{
    ClearFields();
}

void UiKtCust_SetFuncCB(Widget, XtPointer, XtPointer)
{
    // With no keys recorded, keys stays empty and UiKtCust_Set refuses with message 107.
    char keys[CUST_TEXT_SIZE] = "";
    if (nKeys > 0)
        MakeStringFromKeystrokes(UiKtCust_keys, &nKeys, keys);
    const std::string label = FieldText(labelField);
    // listReplace chooses between creating (-1) and overwriting that index. A nonzero result is
    // the message number of the refusal and leaves the configuration and the fields as they are.
    const int refused = UiKtCust_Set(&Config(), label.c_str(), keys, listReplace);
    if (refused) {
        UiShowMessage(refused);
        return;
    }
    shaping.configModified = 1;
    // Back to create mode; UiKtCustUpdate then clears the fields and rebuilds the list.
    listReplace = -1;
    // The mapping pulldowns are rebuilt so they list the new or renamed function.
    FunctionsChanged();
    UiKtCustUpdate();
}

void UiKtCust_ListSelectCB(Widget w, XtPointer, XtPointer call)
{
    const auto* chosen = static_cast<XmListCallbackStruct*>(call);
    // With single selection, clicking the chosen row again deselects it. That, or missing call
    // data, leaves modify mode and clears the fields.
    if (!chosen || !XmListPosSelected(w, chosen->item_position)) {
        listReplace = -1;
        ClearFields();
        return;
    }
    const TlConfig& c = Config();
    // The rows list only custom functions, so the row is shifted by the index of the first one.
    const int index = chosen->item_position + UiKtCust_FirstUserDefined(&c) - 1;
    if (index < 0 || index >= c.numButtonCharacters)
        return;
    const TlFunctionEntry& f = c.buttonCharacters[index];
    ShowCommand(f.keys);
    XmTextFieldSetString(labelField, const_cast<char*>(f.label));
    // The stored string is turned back into records, so further typing and Backspace extend the
    // existing macro.
    nKeys = UiKtCust_StringToKeyStrokes(U().display, UiKtCust_keys, f.keys);
    listReplace = index;
    // A mapped function's label cannot be changed here, but its keys still can.
    XtSetSensitive(labelField, !ReplacedIsMapped());
}

void UiKtCust_DeleteCB(Widget, XtPointer, XtPointer)
{
    int* positions = nullptr;
    int count = 0;
    // XmListGetSelectedPos allocates the positions array; with nothing selected there is nothing
    // to delete.
    if (!XmListGetSelectedPos(list, &positions, &count) || count == 0)
        return;
    const int index = positions[0] + UiKtCust_FirstUserDefined(&Config()) - 1;
    XtFree(reinterpret_cast<char*>(positions));
    // A nonzero result is the refusal for a function mapped to a button of the current device. The
    // configuration is then unchanged, so only the selection and the fields are reset.
    if (UiKtCust_Delete(&Config(), index, shaping.deviceClass)) {
        XmListDeselectAllItems(list);
        listReplace = -1;
        ClearFields();
        UiShowMessage(TEXT_DELMAPPEDFUNC);
        return;
    }
    // After a deletion the later functions have moved down one place, so the whole list is rebuilt
    // rather than edited row by row.
    shaping.configModified = 1;
    FunctionsChanged();
    UiKtCustUpdate();
}

// Applies a list of resource settings built in place with braces, each an Arg holding a name and a
// value.
void Attach(Widget w, std::vector<Arg> args)
{
    XtSetValues(w, args.data(), static_cast<Cardinal>(args.size()));
}

// Widgets are passed into XtArgVal resources such as XmNtopWidget through this cast.
XtArgVal W(Widget w)
{
    return reinterpret_cast<XtArgVal>(w);
}

void CreateForm(Widget form, Widget heading)
{
    // The create form hangs below the heading and reaches down to kCreateFormBottom percent of the
    // screen.
    Widget cust = BorderedForm("cust_form", form);
    Attach(cust, {{XmNtopAttachment, XmATTACH_WIDGET}, {XmNtopWidget, W(heading)}, {XmNtopOffset, kGap / 2},
                  {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kMargin},
                  {XmNrightAttachment, XmATTACH_FORM}, {XmNrightOffset, kMargin},
                  {XmNbottomAttachment, XmATTACH_POSITION}, {XmNbottomPosition, kCreateFormBottom}});

    Widget labelHeading = Label("UiKtCustFuncLabel", cust, 36, UI_BUTTON_LABEL_FONT);
    Attach(labelHeading, {{XmNtopAttachment, XmATTACH_FORM}, {XmNtopOffset, kMargin},
                          {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kMargin}});
    labelField = Make("UiKtCustLabel", xmTextFieldWidgetClass, cust, UI_BUTTON_FONT);
    Attach(labelField, {{XmNtopAttachment, XmATTACH_FORM}, {XmNtopOffset, kMargin / 2},
                        {XmNleftAttachment, XmATTACH_WIDGET}, {XmNleftWidget, W(labelHeading)},
                        {XmNleftOffset, kGap}, {XmNrightAttachment, XmATTACH_FORM},
                        {XmNrightOffset, kLabelFieldRight}});

    Widget commandHeading = Label("UiKtCustFuncLabel", cust, 37, UI_BUTTON_LABEL_FONT);
    // The command heading, Backspace and the command text share a top edge at kCommandTop percent
    // of the create form, forming one row.
    Attach(commandHeading, {{XmNtopAttachment, XmATTACH_POSITION}, {XmNtopPosition, kCommandTop},
                            {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kMargin}});
    Widget backspace = Button(cust, kButtons[kBackspace]);
    Attach(backspace, {{XmNtopAttachment, XmATTACH_POSITION}, {XmNtopPosition, kCommandTop},
                       {XmNrightAttachment, XmATTACH_FORM}, {XmNrightOffset, kMargin}});

    // Non-editable and single line: the text only shows the string form, while the event handler
    // below records the keys.
    Arg args[] = {{XmNrows, 1},
                  {XmNeditMode, XmSINGLE_LINE_EDIT},
                  {XmNeditable, False},
                  {XmNcursorPositionVisible, True},
                  {XmNscrollVertical, False},
                  {XmNscrollHorizontal, True},
                  {XmNbackground, static_cast<XtArgVal>(U().colors[1])},
                  {XmNforeground, static_cast<XtArgVal>(U().colors[0])},
                  {XmNfontList, reinterpret_cast<XtArgVal>(U().fonts[UI_BUTTON_FONT])}};
    command = XmCreateScrolledText(cust, const_cast<char*>("UiKtCustComm"), args, XtNumber(args));
    // XmCreateScrolledText returns the text inside a scrolled window, so the form attaches that
    // window, which is the text's parent.
    Attach(XtParent(command), {{XmNtopAttachment, XmATTACH_POSITION}, {XmNtopPosition, kCommandTop},
                               {XmNleftAttachment, XmATTACH_WIDGET}, {XmNleftWidget, W(commandHeading)},
                               {XmNleftOffset, kGap}, {XmNrightAttachment, XmATTACH_WIDGET},
                               {XmNrightWidget, W(backspace)}, {XmNrightOffset, kGap}});
    // Ahead of the text's own handling: the keys become the macro.
    XtInsertEventHandler(command, KeyPressMask | KeyReleaseMask, False, UiKtCust_TextEH, nullptr, XtListHead);
    XtManageChild(command);

    Widget set = Button(cust, kButtons[kSetFunc]);
    // Set and Clear sit at the bottom, kSetClearSide pixels in from the left and right edges.
    Attach(set, {{XmNbottomAttachment, XmATTACH_FORM}, {XmNbottomOffset, kMargin},
                 {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kSetClearSide}});
    Widget clear = Button(cust, kButtons[kClear]);
    Attach(clear, {{XmNbottomAttachment, XmATTACH_FORM}, {XmNbottomOffset, kMargin},
                   {XmNrightAttachment, XmATTACH_FORM}, {XmNrightOffset, kSetClearSide}});
}

void CreateModifyForm(Widget form)
{
    Widget heading = Label("UiKtCustModifyLabel", form, 35, UI_DESCRIPT_FONT);
    // The modify heading starts at kModifyLabelTop percent of the screen, and the modify form
    // fills the space from below it to the bottom.
    Attach(heading, {{XmNtopAttachment, XmATTACH_POSITION}, {XmNtopPosition, kModifyLabelTop},
                     {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kMargin}});
    Widget modify = BorderedForm("UiSmCustModifyForm", form);
    Attach(modify, {{XmNtopAttachment, XmATTACH_WIDGET}, {XmNtopWidget, W(heading)}, {XmNtopOffset, kGap / 2},
                    {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kMargin},
                    {XmNrightAttachment, XmATTACH_FORM}, {XmNrightOffset, kMargin},
                    {XmNbottomAttachment, XmATTACH_FORM}, {XmNbottomOffset, kMargin}});
    // The Delete button's left edge sits at kDeleteLeft percent of the modify form, and the list
    // fills the space above it.
    Widget remove = Button(modify, kButtons[kDelete]);
    Attach(remove, {{XmNbottomAttachment, XmATTACH_FORM}, {XmNbottomOffset, kMargin},
                    {XmNleftAttachment, XmATTACH_POSITION}, {XmNleftPosition, kDeleteLeft}});
    list = XmCreateScrolledList(modify, const_cast<char*>("UiKtCustList"), nullptr, 0);
    // XmSINGLE_SELECT makes Motif report choices through XmNsingleSelectionCallback, which is
    // registered below.
    XtVaSetValues(list, XmNselectionPolicy, XmSINGLE_SELECT, XmNbackground, U().colors[1], XmNforeground,
                  U().colors[0], XmNfontList, U().fonts[UI_BUTTON_FONT], nullptr);
    Attach(XtParent(list), {{XmNtopAttachment, XmATTACH_FORM}, {XmNtopOffset, kMargin},
                            {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kMargin},
                            {XmNrightAttachment, XmATTACH_FORM}, {XmNrightOffset, kMargin},
                            {XmNbottomAttachment, XmATTACH_WIDGET}, {XmNbottomWidget, W(remove)},
                            {XmNbottomOffset, kGap}});
    XtAddCallback(list, XmNsingleSelectionCallback, UiKtCust_ListSelectCB, nullptr);
    XtManageChild(list);
}

}  // namespace

void UiKtCustConstruct(Widget form)
{
    // The heading comes first because CreateForm attaches the create form below it; the update
    // runs last, once list exists.
    Widget heading = Label("UiKtCustCreateLabel", form, 34, UI_DESCRIPT_FONT);
    Attach(heading, {{XmNtopAttachment, XmATTACH_FORM}, {XmNtopOffset, kMargin},
                     {XmNleftAttachment, XmATTACH_FORM}, {XmNleftOffset, kMargin}});
    CreateForm(form, heading);
    CreateModifyForm(form);
    UiKtCustUpdate();
}

void UiKtCustUpdate()
{
    // Called before the screen is built (list still null), it does nothing.
    if (!list)
        return;
    // Leaving modify mode first lets ClearFields empty and enable the label field.
    listReplace = -1;
    ClearFields();
    SetupDeleteFuncList(&Config(), list);
}
