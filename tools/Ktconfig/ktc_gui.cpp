// SPDX-License-Identifier: MIT
#include "ktc_gui.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adminxm.h"
#include "ktc_actions.h"
#include "ktc_control.h"
#include "ktc_strings.h"
#include "ktc_udev.h"
#include "qrvxm.h"

namespace ktc {

namespace {

// ---- layout ----
constexpr Dimension kNarrowWidth = 390, kWideWidth = 800, kHeight = 400;
constexpr int kMargin = 10;
constexpr int kStatusY = 10, kPortY = 35;      // the two status labels
constexpr int kFirstButtonY = 80, kButtonPitch = 50, kLabelX = 70;
constexpr int kExitY = 340;
// 400 lies beyond the narrow width of 390, so the configuration area is hidden while the shell is
// narrow and shown when it is widened to 800.
constexpr int kConfigX = 400;                  // the configuration area
constexpr int kRadioY = 5, kRunTimeY = 75, kListY = 98, kVisibleOptions = 10;
constexpr int kAddArgY = 300, kTextY = 322, kTextWidth = 250;
constexpr int kArrowY = 366, kShowY = 362;
constexpr int kUdevX = 560, kUdevY = 110, kUdevRemoveY = 150;  // beside the options
// The font unless the resources choose one.
constexpr const char* kFontDefault = "Ktconfig*fontList: -*-helvetica-bold-r-normal--14-*-*-*-*-*-iso8859-1";

// Widgets made once by CreateGui and used by the callbacks. `pending` holds the action that the
// question dialog is about, until Yes or No clears it.
struct Gui {
    Widget shell, status, port;
    Widget portToggle[2];
    Widget list, text;
    Widget message, wait, question;
    Pixel background, foreground;
    PendingAction pending = ACTION_NONE;
} gui;

// Every widget in the utility's colours.
Widget Make(const char* name, WidgetClass cls, Widget parent, int x, int y)
{
    // Positions are absolute pixel offsets on the form; the form never resizes, so the layout
    // constants stay valid.
    return XtVaCreateManagedWidget(name, cls, parent, XmNx, x, XmNy, y, XmNbackground, gui.background,
                                   XmNforeground, gui.foreground, nullptr);
}

void SetText(Widget w, const std::string& text)
{
    QrvXmSetLabel(w, text.c_str());
}

const std::string& ActivePort()
{
    return ktcPorts[static_cast<size_t>(ktc.activePort)];
}

// ---- the dialogs ----

void ShowMessage(const std::string& text)
{
    // One dialog of each kind is reused: its text is replaced and it is managed again each time.
    QrvXmSetMessage(gui.message, text.c_str());
    XtManageChild(gui.message);
}

void ShowWait(const std::string& text)
{
    QrvXmSetMessage(gui.wait, text.c_str());
    XtManageChild(gui.wait);
}

void Ask(PendingAction action, const std::string& text)
{
    // `pending` is set before the dialog appears, so YesCB knows which action to redo. A second
    // question asked before an answer replaces the first.
    gui.pending = action;
    QrvXmSetMessage(gui.question, text.c_str());
    XtManageChild(gui.question);
}

const Front kWindowFront = {ShowMessage, Ask, ShowWait};

Widget MessageDialog(const char* name, bool question)
{
    // Question dialogs get Yes and No buttons; the others get only OK. All of them take the
    // utility's title.
    return qrvadmin::AdminDialog(gui.shell, name, question, false, gui.background, gui.foreground,
                                 ktcStrings[KTC_SMU].c_str(), ktcStrings[question ? KTC_YES : KTC_OK].c_str(),
                                 question ? ktcStrings[KTC_NO].c_str() : nullptr);
}

// ---- status ----

// Shows whether the daemon is enabled and on which port: 1 when that is
// port 2.
int DisplayStatus()
{
    // The flags are read only because `read` requires them; only the status is used here.
    OptionFlags unused{};
    TableStatus status;
    // On failure the labels keep their text and 0 is returned, so port 1 is selected at start-up.
    if (!Control().read(unused, status)) {
        fputs("Can't open inittab\n", stdout);
        return 0;
    }
    SetText(gui.status, ktcStrings[KTC_DSTAT] + ":  " + ktcStrings[status.enabled ? KTC_ENABLED : KTC_DISABLED]);
    SetText(gui.port, ktcStrings[KTC_SERIALP] + ":  " + (status.defined ? status.port : "Undefined"));
    // Returns 1 only for a defined daemon on the second port; an undefined daemon or any other
    // port gives 0.
    return status.defined && status.port == ktcPorts[1] ? 1 : 0;
}

void SelectPort(int n)
{
    // Sets both the state and the toggles, so the two agree at start-up.
    ktc.activePort = n;
    for (int i = 0; i < 2; i++)
        QrvXmSetToggle(gui.portToggle[i], i == n ? 1 : 0);
}

// ---- callbacks ----

void EnableCB(Widget, XtPointer, XtPointer)
{
    // With confirm 1, an already enabled daemon brings up the question instead. The status labels
    // are refreshed either way.
    EnableKinetrope(ActivePort(), 1);
    DisplayStatus();
}

void DisableCB(Widget, XtPointer, XtPointer)
{
    bool wasEnabled = false;
    // The result is not checked; any failure is reported on standard output, and the refreshed
    // labels show the outcome.
    Control().disable(&wasEnabled);
    DisplayStatus();
}

void ConfigureCB(Widget, XtPointer, XtPointer)
{
    // The form is already 800 wide, so widening the shell only uncovers the configuration area.
    XtVaSetValues(gui.shell, XmNwidth, kWideWidth, nullptr);
}

void NarrowCB(Widget, XtPointer, XtPointer)
{
    XtVaSetValues(gui.shell, XmNwidth, kNarrowWidth, nullptr);
}

void DemosCB(Widget, XtPointer, XtPointer)
{
    RunDemos(XtDisplay(gui.shell), XtWindow(gui.shell));
}

void DiagnosticsCB(Widget, XtPointer, XtPointer)
{
    // Asks first when the daemon is enabled; the answer is handled in YesCB.
    Diagnostics(ActivePort(), 1);
}

void ExitCB(Widget, XtPointer, XtPointer)
{
    exit(0);
}

void PortCB(Widget, XtPointer client, XtPointer call)
{
    auto* state = static_cast<XmToggleButtonCallbackStruct*>(call);
    // In a radio box the callback also runs for the toggle being unset; only the one being set
    // acts.
    if (!state->set)
        return;
    // The client data is the index 0 or 1 stored when the toggle was made.
    ktc.activePort = static_cast<int>(reinterpret_cast<intptr_t>(client));
    const KtcText name = ktc.activePort == 0 ? KTC_PORT1 : KTC_PORT2;
    // The label now shows the chosen port rather than the configured one, until DisplayStatus runs
    // again.
    SetText(gui.port, ktcStrings[name] + ": " + ActivePort());
}

void OptionCB(Widget, XtPointer, XtPointer call)
{
    auto* choice = static_cast<XmListCallbackStruct*>(call);
    // `item_position` counts from 1. Each click flips the flag of the clicked item, following its
    // selection state in the multiple-select list.
    const size_t i = static_cast<size_t>(choice->item_position - 1);
    if (i < ktc.flags.size())
        ktc.flags[i] = !ktc.flags[i];
}

void ArgsCB(Widget w, XtPointer, XtPointer)
{
    // The field's text is a copy that must be freed with XtFree. It is taken on every change, so
    // `addArgs` always matches the field.
    char* text = XmTextFieldGetString(w);
    ktc.addArgs = text ? text : "";
    XtFree(text);
}

void ShowCommandCB(Widget, XtPointer, XtPointer)
{
    ShowMessage(ShowCommand());
}

// The rule for the port chosen above, or none: what came of it is shown
// (a refused port name has been shown already).
void ShowUdevOutcome(const UdevOutcome& outcome)
{
    // An empty outcome text shows no dialog.
    if (!outcome.text.empty())
        ShowMessage(outcome.text);
}

void UdevCB(Widget, XtPointer, XtPointer)
{
    ShowUdevOutcome(InstallUdevRule(ActivePort()));
}

void UdevRemoveCB(Widget, XtPointer, XtPointer)
{
    ShowUdevOutcome(RemoveUdevRule());
}

void YesCB(Widget, XtPointer, XtPointer)
{
    // The action is copied and cleared before it runs, so a later stray answer does nothing.
    PendingAction action = gui.pending;
    gui.pending = ACTION_NONE;
    if (action == ACTION_ENABLE) {
        EnableKinetrope(ActivePort(), 0);
        DisplayStatus();
    } else if (action == ACTION_DIAGNOSTICS) {
        // The result is not used; failures have already been reported through the front or on
        // standard output.
        Diagnostics(ActivePort(), 0);
    }
}

void NoCB(Widget, XtPointer, XtPointer)
{
    gui.pending = ACTION_NONE;
}

// ---- building ----

void BuildMainScreen(Widget form)
{
    gui.status = Make("KtStatus", xmLabelWidgetClass, form, kMargin, kStatusY);
    gui.port = Make("KtPort", xmLabelWidgetClass, form, kMargin, kPortY);
    struct Action {
        KtcText text;
        XtCallbackProc cb;
    } const actions[] = {
        {KTC_ENABLEKT, EnableCB}, {KTC_DISABLEKT, DisableCB}, {KTC_CONFIG, ConfigureCB},
        {KTC_DEMOS, DemosCB},     {KTC_DIAG, DiagnosticsCB},
    };
    // The count of 5 must match the `actions` table. Button i+1 runs `actions[i]`, and its label
    // is set 4 pixels lower, beside it.
    for (int i = 0; i < 5; i++) {
        const int y = kFirstButtonY + i * kButtonPitch;
        const std::string n = std::to_string(i + 1);
        Widget b = Make(("KtButton" + n).c_str(), xmPushButtonWidgetClass, form, kMargin, y);
        SetText(b, " " + n + " ");
        XtAddCallback(b, XmNactivateCallback, actions[i].cb, nullptr);
        SetText(Make(("KtLabel" + n).c_str(), xmLabelWidgetClass, form, kLabelX, y + 4), ktcStrings[actions[i].text]);
    }
    Widget exitButton = Make("KtExit", xmPushButtonWidgetClass, form, kMargin, kExitY);
    SetText(exitButton, ktcStrings[KTC_EXIT]);
    XtAddCallback(exitButton, XmNactivateCallback, ExitCB, nullptr);
}

void BuildConfigArea(Widget form)
{
    // The radio box keeps exactly one port toggle set.
    Widget radio = XmCreateRadioBox(form, const_cast<char*>("KtPortRadio"), nullptr, 0);
    XtVaSetValues(radio, XmNx, kConfigX, XmNy, kRadioY, XmNbackground, gui.background, nullptr);
    const KtcText names[2] = {KTC_PORT1, KTC_PORT2};
    for (int i = 0; i < 2; i++) {
        gui.portToggle[i] = Make(i == 0 ? "Port1" : "Port2", xmToggleButtonWidgetClass, radio, 0, 0);
        XtVaSetValues(gui.portToggle[i], XmNselectColor, gui.foreground, nullptr);
        SetText(gui.portToggle[i], ktcStrings[names[i]]);
        XtAddCallback(gui.portToggle[i], XmNvalueChangedCallback, PortCB, reinterpret_cast<XtPointer>(intptr_t{i}));
    }
    XtManageChild(radio);

    SetText(Make("RunTime", xmLabelWidgetClass, form, kConfigX, kRunTimeY), ktcStrings[KTC_RUNTIMEARGS]);
    // With multiple selection, each click toggles one item without clearing the others and fires
    // the multiple-selection callback.
    Arg args[] = {{const_cast<char*>(XmNvisibleItemCount), kVisibleOptions},
                  {const_cast<char*>(XmNselectionPolicy), XmMULTIPLE_SELECT},
                  {const_cast<char*>(XmNbackground), static_cast<XtArgVal>(gui.background)},
                  {const_cast<char*>(XmNforeground), static_cast<XtArgVal>(gui.foreground)}};
    gui.list = XmCreateScrolledList(form, const_cast<char*>("swin"), args, XtNumber(args));
    XtVaSetValues(XtParent(gui.list), XmNx, kConfigX, XmNy, kListY, nullptr);
    // The std::string copies provide null-terminated text for the list, and they live until the
    // list has been filled.
    const char* options[kOptionList.size()];
    std::string copies[kOptionList.size()];
    for (size_t i = 0; i < kOptionList.size(); i++) {
        copies[i] = std::string(kOptionList[i]);
        options[i] = copies[i].c_str();
    }
    QrvXmSetList(gui.list, options, static_cast<int>(kOptionList.size()));
    for (size_t i = 0; i < kOptionList.size(); i++)
        if (ktc.flags[i])
            XmListSelectPos(gui.list, static_cast<int>(i + 1), False);
    XtAddCallback(gui.list, XmNmultipleSelectionCallback, OptionCB, nullptr);
    XtManageChild(gui.list);

    SetText(Make("KtAddArg", xmLabelWidgetClass, form, kConfigX, kAddArgY), ktcStrings[KTC_ADDARG]);
    gui.text = Make("Text", xmTextFieldWidgetClass, form, kConfigX, kTextY);
    XtVaSetValues(gui.text, XmNwidth, kTextWidth, nullptr);
    // Runs on every edit of the field, not only when Enter is pressed.
    XtAddCallback(gui.text, XmNvalueChangedCallback, ArgsCB, nullptr);

    Widget arrow = Make("KtArrow", xmArrowButtonWidgetClass, form, kConfigX, kArrowY);
    XtVaSetValues(arrow, XmNarrowDirection, XmARROW_LEFT, nullptr);
    XtAddCallback(arrow, XmNactivateCallback, NarrowCB, nullptr);
    Widget show = Make("KtShowCommand", xmPushButtonWidgetClass, form, kConfigX + 40, kShowY);
    SetText(show, ktcStrings[KTC_SHOWCOM]);
    XtAddCallback(show, XmNactivateCallback, ShowCommandCB, nullptr);

    Widget udev = Make("KtUdev", xmPushButtonWidgetClass, form, kUdevX, kUdevY);
    SetText(udev, ktcStrings[KTC_UDEV]);
    XtAddCallback(udev, XmNactivateCallback, UdevCB, nullptr);
    Widget udevRemove = Make("KtUdevRemove", xmPushButtonWidgetClass, form, kUdevX, kUdevRemoveY);
    SetText(udevRemove, ktcStrings[KTC_UDEVREMOVE]);
    XtAddCallback(udevRemove, XmNactivateCallback, UdevRemoveCB, nullptr);
}

}  // namespace

Widget CreateGui(XtAppContext, Display* display)
{
    // Clears any earlier widgets and any pending question.
    gui = Gui{};
    ktc.front = &kWindowFront;
    XrmDatabase db = ResourceDatabase(display);
    XrmDatabase defaults = XrmGetStringDatabase(kFontDefault);
    // Override is False, so a font chosen in the resource database wins over the default font.
    XrmCombineDatabase(defaults, &db, False);
    XrmSetDatabase(display, db);
    // The strings come from the combined database and must be loaded before any label or dialog is
    // built.
    LoadStrings(db);
    gui.background = qrvadmin::NamedColour(display, "blue", WhitePixel(display, DefaultScreen(display)));
    gui.foreground = WhitePixel(display, DefaultScreen(display));

    // The shell starts at the narrow width while the form inside it is 800 wide.
    gui.shell = XtVaAppCreateShell("Ktconfig", "Ktconfig", applicationShellWidgetClass, display, XmNwidth,
                                   kNarrowWidth, XmNheight, kHeight, XmNtitle, ktcStrings[KTC_SMU].c_str(),
                                   XmNbackground, gui.background, nullptr);
    Widget form = XtVaCreateManagedWidget("KtForm", xmFormWidgetClass, gui.shell, XmNbackground, gui.background,
                                          XmNwidth, kWideWidth, XmNheight, kHeight, XmNresizePolicy, XmRESIZE_NONE,
                                          nullptr);
    BuildMainScreen(form);
    BuildConfigArea(form);

    gui.message = MessageDialog("KtMessage", false);
    gui.wait = MessageDialog("KtWait", false);
    gui.question = MessageDialog("KtQuestion", true);
    XtAddCallback(gui.question, XmNokCallback, YesCB, nullptr);
    XtAddCallback(gui.question, XmNcancelCallback, NoCB, nullptr);

    // At start-up the radio selection follows the port the daemon is configured on.
    SelectPort(DisplayStatus() == 1 ? 1 : 0);
    XtRealizeWidget(gui.shell);
    return gui.shell;
}

int RunWindow(char* program)
{
    XtToolkitInitialize();
    XtAppContext app = XtCreateApplicationContext();
    // The toolkit would take a word of the utility's ("-d...") for one of its options.
    char* argv[] = {program, nullptr};
    int argc = 1;
    // With argc 1, the toolkit has none of the utility's words to parse.
    Display* display = XtOpenDisplay(app, nullptr, program, "Ktconfig", nullptr, 0, &argc, argv);
    if (!display) {
        fputs("Couldn't open X Display...Fatal\n", stderr);
        return 1;
    }
    CreateGui(app, display);
    // Does not return; Exit ends the process from its callback.
    XtAppMainLoop(app);
    return 0;
}

}  // namespace ktc
