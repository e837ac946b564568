// SPDX-License-Identifier: MIT
#include "uihelp.h"

#include <Xm/BulletinB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "qrvxm.h"
#include "udui.h"
#include "uidata.h"
#include "uiresources.h"

namespace {

// ---- layout ----
constexpr int kWidth = 880, kHeight = 350;
constexpr int kTextX = 10, kTextY = 20, kTextWidth = 860, kTextRows = 13;
constexpr int kDismissX = 420, kDismissY = 300;
constexpr int kDecorations = 44, kFunctions = 14;  // title bar, resize handles, minimise; resize, move, minimise

constexpr const char* kDefaultHelpFile = "README.Qorvane";
// helpFile holds at most kMaxPath characters and the terminator.
constexpr size_t kMaxPath = 254;
constexpr int kLineSize = 256;  // a line of the help file is read in pieces of at most 255 characters

// Empty until SetHelpFile succeeds.
char helpFile[kMaxPath + 1];
Widget helpDialog;

// The file to show: the one given with -hf, else the file the
// configuration's first CUSTOM line names, else README.Qorvane, all in the
// installation directory.
std::string HelpPath()
{
    // A path given with -hf is used as it stands, not joined to the installation directory.
    if (helpFile[0])
        return helpFile;
    const TlConfig& c = shaping.config;
    std::string name = kDefaultHelpFile;
    // Only the first item of the first CUSTOM section counts, cut at its first space or tab: an
    // item "guide.txt extra" gives guide.txt.
    if (c.numCustom > 0 && c.custom[0].numItems > 0 && c.custom[0].items[0]) {
        const char* first = c.custom[0].items[0];
        name.assign(first, strcspn(first, " \t"));
    }
    return std::string(UdUi_data.installDir) + "/" + name;
}

}  // namespace

void SetHelpFile(const char* path)
{
    const size_t n = path ? strlen(path) : 0;
    // A null or empty path, or one longer than kMaxPath, is refused with a message and the earlier
    // help file stays.
    if (n < 1 || n > kMaxPath) {
        fprintf(stderr, "Invalid name for help file.\n");
        return;
    }
    // Copying n + 1 bytes takes the terminator too.
    memcpy(helpFile, path, n + 1);
}

void SetHelpText(Widget text)
{
    if (!text)
        return;
    FILE* f = fopen(HelpPath().c_str(), "r");
    // When the file cannot be opened, the text shows the version title instead.
    if (!f) {
        XmTextSetString(text, const_cast<char*>(UdUi_versionTitle(UdUi_data.strings[TEXT_QRVTITLE]).c_str()));
        return;
    }
    // Cleared first, because the lines are then appended at the end.
    XmTextSetString(text, const_cast<char*>(""));
    char line[kLineSize];
    // A line longer than 255 characters arrives in several pieces, each appended in turn, so the
    // text comes out whole.
    while (fgets(line, sizeof line, f))
        XmTextInsert(text, XmTextGetLastPosition(text), line);
    fclose(f);
    // Back to the top after loading, so the view starts at the first line rather than at the end.
    XmTextSetInsertionPosition(text, 0);
    XmTextShowPosition(text, 0);
}

void UiHelpConstruct(Widget shell)
{
    const Pixel bg = UdUi_data.colors[1], fg = UdUi_data.colors[0];
    helpDialog = XmCreateBulletinBoardDialog(shell, const_cast<char*>("UiHelpDialog"), nullptr, 0);
    XtVaSetValues(helpDialog, XmNwidth, kWidth, XmNheight, kHeight, XmNdialogStyle, XmDIALOG_PRIMARY_APPLICATION_MODAL,
                  XmNbackground, bg, XmNforeground, fg, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    // The window manager hints are set on the dialog shell, the dialog's parent.
    XtVaSetValues(XtParent(helpDialog), XmNmwmDecorations, kDecorations, XmNmwmFunctions, kFunctions, nullptr);
    QrvXmSetTitle(helpDialog, UdUi_versionTitle(UdUi_data.strings[TEXT_QRVTITLE]).c_str());

    Arg args[] = {
        {XmNx, kTextX},
        {XmNy, kTextY},
        {XmNwidth, kTextWidth},
        {XmNrows, kTextRows},
        {XmNeditMode, XmMULTI_LINE_EDIT},
        {XmNeditable, False},
        {XmNcursorPositionVisible, False},
        {XmNscrollHorizontal, True},
        {XmNscrollVertical, True},
        {XmNfontList, reinterpret_cast<XtArgVal>(UdUi_data.fonts[UI_BUTTON_FONT])},
    };
    Widget text = XmCreateScrolledText(helpDialog, const_cast<char*>("UiHelpText"), args, XtNumber(args));
    // The scrolled window, the text's parent, is placed at the position the text was given.
    XtVaSetValues(XtParent(text), XmNx, kTextX, XmNy, kTextY, nullptr);
    XtManageChild(text);
    // The file is read here, as the dialog is built; UiHelpShow only manages the dialog and reads
    // nothing.
    SetHelpText(text);

    Widget dismiss = XtVaCreateManagedWidget("UiHelpDismiss", xmPushButtonWidgetClass, helpDialog, XmNx, kDismissX,
                                             XmNy, kDismissY, XmNbackground, bg, XmNforeground, fg, XmNfontList,
                                             UdUi_data.fonts[UI_BUTTON_FONT], nullptr);
    QrvXmSetLabel(dismiss, UdUi_data.strings[TEXT_DISMISS]);
    XtAddCallback(dismiss, XmNactivateCallback, UiHelp_DismissButtonCB, nullptr);
}

void UiHelp_DismissButtonCB(Widget, XtPointer, XtPointer)
{
    XtUnmanageChild(helpDialog);
}

void UiHelpShow()
{
    // Before UiHelpConstruct the dialog is null and nothing shows.
    if (helpDialog)
        XtManageChild(helpDialog);
}
