// SPDX-License-Identifier: MIT
#include "kti_gui.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "adminxm.h"
#include "fileops.h"
#include "kti_strings.h"
#include "qrvxm.h"
#include "resstrings.h"

namespace kti {

namespace {

// ---- layout ----
constexpr Dimension kWidth = 800, kHeight = 200;
constexpr int kTitleY = 10, kLeft = 20, kFieldX = 160, kFieldWidth = 600;
constexpr int kSourceY = 50, kDestY = 95, kButtonY = 150, kRightButtonX = 660;
constexpr int kComponentsY = 45, kComponentsColumns = 3;
// The timer lets the event loop handle the iconify before the installation starts, since the
// installation blocks the loop until it ends.
constexpr unsigned long kInstallDelay = 1000;  // ms after the window is iconified
// It is combined without override, so a fontList from the display, ./Ktinstall or the resource
// file takes precedence over it.
constexpr const char* kFontDefault = "Ktinstall*fontList: -*-helvetica-bold-r-normal--14-*-*-*-*-*-iso8859-1";
constexpr const char* kDefaultDestination = "/usr";
// Only the first three toggles get these names. Later ones are named Component4, Component5 and so
// on, so resources can address each toggle.
constexpr const char* kToggleNames[] = {"Basic", "Demos", "Docs"};

// All callbacks share this single instance. CreateGui resets it, and the Installation it points to
// must outlive the window.
struct Gui {
    XtAppContext app;
    Widget shell, source, options;
    Widget sourceText, destText, components;
    std::vector<Widget> toggles;
    Widget error, confirm;
    Pixel background, foreground;
    Installation* inst;
    Finish finish;
    // Without a failure, the OK button of the error dialog only closes the message, and the user
    // stays on the current screen.
    bool failed;  // the installation failed: the error's OK ends the program
} gui;

// Every widget is created managed and uses the shared colours. The Form positions it by x and y.
Widget Make(const char* name, WidgetClass cls, Widget parent, int x, int y)
{
    return XtVaCreateManagedWidget(name, cls, parent, XmNx, x, XmNy, y, XmNbackground, gui.background,
                                   XmNforeground, gui.foreground, nullptr);
}

Widget Labelled(const char* name, WidgetClass cls, Widget parent, int x, int y, KtiText text)
{
    Widget w = Make(name, cls, parent, x, y);
    QrvXmSetLabel(w, ktiStrings[text].c_str());
    return w;
}

// Motif returns an allocated copy, which is freed here after it is turned into a std::string.
std::string FieldText(Widget field)
{
    char* s = XmTextFieldGetString(field);
    std::string text = s ? s : "";
    XtFree(s);
    return text;
}

// One error dialog is reused, and each message replaces the previous one.
void ShowError(const std::string& text)
{
    QrvXmSetMessage(gui.error, text.c_str());
    XtManageChild(gui.error);
}

// A failed installation: said on standard error and in the window, which
// comes back if it was iconified.
void ReportFailure(const std::string& text)
{
    // The message goes to standard error first, so it is kept even if the window cannot show it.
    fprintf(stderr, "%s\n", text.c_str());
    gui.failed = true;
    // The window is mapped again, because YesCB may have iconified it before the installation ran.
    XtMapWidget(gui.shell);
    ShowError(text);
}

void Install()
{
    // On failure InstallAndExit reports through ReportFailure and returns nonzero. The program
    // then ends only when the user confirms the error, in ErrorOKCB.
    int status = InstallAndExit(*gui.inst, ReportFailure);
    if (status == 0)
        gui.finish(0);
}

void InstallTimerCB(XtPointer, XtIntervalId*)
{
    Install();
}

// ---- the source screen ----

void ShowOptions()
{
    // The toggles are rebuilt on each visit, because Back allows a different archive to be chosen,
    // whose list may differ in length.
    for (Widget t : gui.toggles)
        XtDestroyWidget(t);
    gui.toggles.clear();
    const std::vector<Component>& list = gui.inst->components;
    for (size_t i = 0; i < list.size(); i++) {
        std::string name = i < 3 ? kToggleNames[i] : "Component" + std::to_string(i + 1);
        Widget t = Make(name.c_str(), xmToggleButtonWidgetClass, gui.components, 0, 0);
        XtVaSetValues(t, XmNselectColor, gui.foreground, nullptr);
        QrvXmSetLabel(t, ShownDescription(list[i].description).c_str());
        // Every component starts selected.
        QrvXmSetToggle(t, 1);
        gui.toggles.push_back(t);
    }
    XtUnmanageChild(gui.source);
    XtManageChild(gui.options);
}

void SourceContinueCB(Widget, XtPointer, XtPointer)
{
    const std::string archive = FieldText(gui.sourceText);
    if (!IsDistribution(archive)) {
        ShowError(Filled(KT_BADFILE, archive));
        return;
    }
    // The archive is stored before the destination is checked, so a bad destination still keeps
    // the accepted archive.
    gui.inst->source = archive;
    const std::string dest = FieldText(gui.destText);
    char real[PATH_MAX];
    // The destination must be an existing, writable directory whose real path can be resolved.
    // Links and relative parts are removed by realpath.
    if (!qrvadmin::IsDirectory(dest) || access(dest.c_str(), W_OK) != 0 || !realpath(dest.c_str(), real)) {
        ShowError(Filled(KT_BADDIR, dest));
        return;
    }
    // The directory as an absolute path: /etc/Qorvane will link to it.
    const std::string dir = real;
    // "/" gives "/Qorvane", and "/usr" gives "/usr/Qorvane".
    gui.inst->location = (dir == "/" ? "" : dir) + "/Qorvane";
    // If the component list cannot be read, this is empty, and the options screen shows no
    // toggles.
    gui.inst->components = GetInstallOptions(archive);
    ShowOptions();
}

void CancelCB(Widget, XtPointer, XtPointer)
{
    gui.finish(0);
}

// ---- the options screen ----

void BackCB(Widget, XtPointer, XtPointer)
{
    XtUnmanageChild(gui.options);
    XtManageChild(gui.source);
}

void OptionsContinueCB(Widget, XtPointer, XtPointer)
{
    gui.inst->chosen.clear();
    // The chosen flags match components by index, because ShowOptions creates the toggles in the
    // order of the list.
    for (Widget t : gui.toggles)
        gui.inst->chosen.push_back(XmToggleButtonGetState(t));
    // A new installation directory is created and installed into at once, without a confirmation
    // and without iconifying. Only an existing one asks before overwriting.
    if (!qrvadmin::IsDirectory(gui.inst->location)) {
        if (!MakeDirectories(gui.inst->location, 0755)) {
            ShowError(Filled(KT_BADDIR, gui.inst->location));
            return;
        }
        Install();
        return;
    }
    QrvXmSetMessage(gui.confirm, ktiStrings[KT_INSTALLOVER].c_str());
    XtManageChild(gui.confirm);
}

void YesCB(Widget, XtPointer, XtPointer)
{
    // The window is iconified first, and the installation runs from the timer, after
    // kInstallDelay.
    XIconifyWindow(XtDisplay(gui.shell), XtWindow(gui.shell), XScreenNumberOfScreen(XtScreen(gui.shell)));
    XtAppAddTimeOut(gui.app, kInstallDelay, InstallTimerCB, nullptr);
}

void ErrorOKCB(Widget, XtPointer, XtPointer)
{
    // Status 1 reports the failure that ReportFailure already showed.
    if (gui.failed)
        gui.finish(1);
}

// ---- building ----

Widget Screen(const char* name, Widget parent)
{
    // Each screen is created unmanaged, so only the one that is managed is visible. CreateGui
    // starts with the source screen, and BackCB and ShowOptions switch between them.
    Widget form = XtVaCreateWidget(name, xmFormWidgetClass, parent, XmNbackground, gui.background, XmNwidth, kWidth,
                                   XmNheight, kHeight, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    Labelled("Title", xmLabelWidgetClass, form, kLeft, kTitleY, KT_TITLE);
    return form;
}

void BuildSource(Widget parent)
{
    gui.source = Screen("source", parent);
    Labelled("SourceLabel", xmLabelWidgetClass, gui.source, kLeft, kSourceY + 5, KT_SOURCE);
    gui.sourceText = Make("SourceText", xmTextFieldWidgetClass, gui.source, kFieldX, kSourceY);
    Labelled("DestLabel", xmLabelWidgetClass, gui.source, kLeft, kDestY + 5, KT_DESTINATION);
    gui.destText = Make("DestText", xmTextFieldWidgetClass, gui.source, kFieldX, kDestY);
    for (Widget field : {gui.sourceText, gui.destText})
        XtVaSetValues(field, XmNwidth, kFieldWidth, nullptr);
    // The source field starts with the archive path already held in `inst`, and the destination
    // field with /usr.
    XmTextFieldSetString(gui.sourceText, const_cast<char*>(gui.inst->source.c_str()));
    XmTextFieldSetString(gui.destText, const_cast<char*>(kDefaultDestination));
    XtAddCallback(Labelled("Cancel", xmPushButtonWidgetClass, gui.source, kLeft, kButtonY, KT_CANCEL),
                  XmNactivateCallback, CancelCB, nullptr);
    XtAddCallback(Labelled("Continue", xmPushButtonWidgetClass, gui.source, kRightButtonX, kButtonY, KT_CONTINUE),
                  XmNactivateCallback, SourceContinueCB, nullptr);
}

void BuildOptions(Widget parent)
{
    gui.options = Screen("options", parent);
    Labelled("ComponentsLabel", xmLabelWidgetClass, gui.options, kLeft, kComponentsY + 5, KT_COMPONENTS);
    gui.components = XtVaCreateManagedWidget("components", xmRowColumnWidgetClass, gui.options, XmNx, kFieldX, XmNy,
                                             kComponentsY, XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_COLUMN,
                                             XmNnumColumns, kComponentsColumns, XmNbackground, gui.background,
                                             nullptr);
    XtAddCallback(Labelled("Back", xmPushButtonWidgetClass, gui.options, kLeft, kButtonY, KT_BACK),
                  XmNactivateCallback, BackCB, nullptr);
    XtAddCallback(Labelled("Continue", xmPushButtonWidgetClass, gui.options, kRightButtonX, kButtonY, KT_CONTINUE),
                  XmNactivateCallback, OptionsContinueCB, nullptr);
}

// A question dialog is labelled Yes and No, while an error dialog has only an OK label.
Widget Dialog(const char* name, bool question)
{
    return qrvadmin::AdminDialog(gui.shell, name, question, !question, gui.background, gui.foreground,
                                 ktiStrings[KT_TITLE].c_str(), ktiStrings[question ? KT_YES : KT_OK].c_str(),
                                 question ? ktiStrings[KT_NO].c_str() : nullptr);
}

// It has the Finish signature, so the window's end can be replaced.
void Exit(int status)
{
    exit(status);
}

}  // namespace

Widget CreateGui(XtAppContext app, Display* display, const std::string& resourceFile, Installation& inst,
                 Finish finish)
{
    // The state is reset, so a second call does not keep widgets or flags from an earlier window.
    gui = Gui{};
    gui.app = app;
    gui.inst = &inst;
    gui.finish = finish;
    XrmDatabase db = XrmGetDatabase(display);
    // The resource file named by the caller is merged after ./Ktinstall.
    qrvadmin::MergeResourceFile(&db, "./Ktinstall", true);
    if (!resourceFile.empty())
        qrvadmin::MergeResourceFile(&db, resourceFile, true);
    XrmCombineDatabase(XrmGetStringDatabase(kFontDefault), &db, False);
    XrmSetDatabase(display, db);
    // The texts are loaded from the merged database before any widget is built, because Labelled
    // and Dialog read ktiStrings.
    LoadStrings(db);
    gui.foreground = WhitePixel(display, DefaultScreen(display));
    gui.background = qrvadmin::NamedColour(display, "blue", gui.foreground);

    gui.shell = XtVaAppCreateShell("Ktinstall", "Ktinstall", applicationShellWidgetClass, display, XmNwidth, kWidth,
                                   XmNheight, kHeight, XmNtitle, ktiStrings[KT_TITLE].c_str(), XmNbackground,
                                   gui.background, nullptr);
    Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, gui.shell, XmNbackground, gui.background,
                                          XmNwidth, kWidth, XmNheight, kHeight, nullptr);
    BuildSource(form);
    BuildOptions(form);
    gui.error = Dialog("ErrorDialog", false);
    XtAddCallback(gui.error, XmNokCallback, ErrorOKCB, nullptr);
    gui.confirm = Dialog("ConfirmDialog", true);
    XtAddCallback(gui.confirm, XmNokCallback, YesCB, nullptr);

    // Only the source screen is managed at the start. The options screen stays hidden until
    // SourceContinueCB.
    XtManageChild(gui.source);
    XtRealizeWidget(gui.shell);
    return gui.shell;
}

int RunWindow(int argc, char** argv, const std::string& resourceFile, Installation& inst)
{
    XtToolkitInitialize();
    XtAppContext app = XtCreateApplicationContext();
    // XtOpenDisplay removes the toolkit options it knows from argc and argv.
    Display* display = XtOpenDisplay(app, nullptr, argv[0], "Ktinstall", nullptr, 0, &argc, argv);
    if (!display) {
        fputs("Can't open display...exiting\n", stderr);
        return 1;
    }
    CreateGui(app, display, resourceFile, inst, Exit);
    // The program ends through Exit, which the callbacks call with the status.
    XtAppMainLoop(app);
    return 0;
}

}  // namespace kti
