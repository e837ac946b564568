// SPDX-License-Identifier: MIT
#include "uidebug.h"

#include <Xm/Form.h>
#include <Xm/Text.h>

#include "uidata.h"

namespace {

// ---- layout, in percent of the screen form ----
constexpr int kLeft = 5, kRight = 50, kTop = 10, kBottom = 90;

// Null unless the screen was built with debugMode set; the functions below check it before use.
Widget debugText;

}  // namespace

void UiDebugConstruct(Widget form)
{
    // Reset first, so a build without debugMode leaves no widget from an earlier build.
    debugText = nullptr;
    if (!UdUi_data.debugMode)
        return;
    Arg args[] = {
        {XmNeditMode, XmMULTI_LINE_EDIT},
        {XmNeditable, False},
        {XmNcursorPositionVisible, False},
        {XmNscrollVertical, True},
        {XmNscrollHorizontal, False},
        {XmNwordWrap, True},
    };
    // XmCreateScrolledText returns the text inside a scrolled window, so the form attachments go
    // on that window, XtParent(debugText).
    debugText = XmCreateScrolledText(form, const_cast<char*>("UiDebugText"), args, XtNumber(args));
    XtVaSetValues(XtParent(debugText), XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, kLeft,
                  XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, kRight, XmNtopAttachment,
                  XmATTACH_POSITION, XmNtopPosition, kTop, XmNbottomAttachment, XmATTACH_POSITION,
                  XmNbottomPosition, kBottom, nullptr);
    XtManageChild(debugText);
}

void UiDebugLogError(const char* text)
{
    if (!debugText || !text)
        return;
    // Inserting at the last position appends. The line break goes in as a second insert, and the
    // view then scrolls to the new end.
    XmTextInsert(debugText, XmTextGetLastPosition(debugText), const_cast<char*>(text));
    XmTextInsert(debugText, XmTextGetLastPosition(debugText), const_cast<char*>("\n"));
    XmTextShowPosition(debugText, XmTextGetLastPosition(debugText));
}

Widget UiDebugText()
{
    return debugText;
}
