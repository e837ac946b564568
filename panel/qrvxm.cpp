// SPDX-License-Identifier: MIT
#include "qrvxm.h"

#include <Xm/BulletinB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxListItems = 256;
constexpr int kLabelCharWidth = 7;  // pixels a character of an option menu's label takes

// A compound string for the text (left to right, default character set,
// line breaks kept), freed when it goes.
class CompoundString {
public:
    // A null text becomes the empty string, so the compound string is never built from a null
    // pointer.
    explicit CompoundString(const char* text)
        : s_(XmStringCreateLtoR(const_cast<char*>(text ? text : ""), const_cast<char*>(XmFONTLIST_DEFAULT_TAG)))
    {
    }
    ~CompoundString() { XmStringFree(s_); }
    // Copying is deleted because each object frees its string in its destructor, and a copy would
    // free the same string a second time.
    CompoundString(const CompoundString&) = delete;
    CompoundString& operator=(const CompoundString&) = delete;
    // The conversion hands out the held string itself, so the result is only good while this
    // object lives; every use here passes it within the object's scope.
    operator XmString() const { return s_; }

private:
    XmString s_;
};

// A null widget is ignored; the temporary compound string is freed when this function returns,
// after XtVaSetValues has been given it.
void SetString(Widget w, const char* resource, const char* text)
{
    if (!w)
        return;
    CompoundString s(text);
    XtVaSetValues(w, resource, static_cast<XmString>(s), nullptr);
}

}  // namespace

void QrvXmSetLabel(Widget w, const char* text)
{
    SetString(w, XmNlabelString, text);
}

void QrvXmSetMessage(Widget w, const char* text)
{
    SetString(w, XmNmessageString, text);
}

void QrvXmSetTitle(Widget w, const char* text)
{
    if (!text)
        return;
    // The class test is guarded by w, so a null widget never reaches XmIsBulletinBoard; SetString
    // then returns for it.
    SetString(w, w && XmIsBulletinBoard(w) ? XmNdialogTitle : XmNtitleString, text);
}

void QrvXmSetList(Widget list, const char* const* texts, int count)
{
    // A null list, a count of zero or less, or a count above kMaxListItems leaves the list as it
    // was; a null entry in texts shows as an empty item.
    if (!list || count <= 0 || count > kMaxListItems)
        return;
    std::vector<XmString> items(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        items[static_cast<size_t>(i)] =
            XmStringCreateLtoR(const_cast<char*>(texts[i] ? texts[i] : ""), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    // Items and count go in the same call, so the list is given the array together with its
    // length.
    XtVaSetValues(list, XmNitems, items.data(), XmNitemCount, count, nullptr);
    // Each string created in the loop is freed once here, after the list has been given them.
    for (XmString s : items)
        XmStringFree(s);
}

void QrvXmSetToggle(Widget toggle, int state)
{
    // Any state other than 0 or 1 is refused rather than read as true.
    if (!toggle || (state != 0 && state != 1))
        return;
    XmToggleButtonSetState(toggle, state ? True : False, False);
}

void QrvXmSetSlider(Widget scale, int value)
{
    if (!scale)
        return;
    // No clamping happens here; UiShowFactor clamps before it calls this.
    XmScaleSetValue(scale, value);
}

Widget QrvXmCreatePulldownMenu(Widget parent, Widget* menu, const char* label, const char* const* texts,
                               int count, int selected, int x, int y, XtCallbackProc callback,
                               XmFontList fontList, Pixel foreground, Pixel background)
{
    if (!parent)
        return nullptr;
    // The old option menu goes before the new pulldown is built, and *menu is cleared so that it
    // does not hold a destroyed widget.
    if (menu && *menu) {
        XtDestroyWidget(*menu);
        *menu = nullptr;
    }
    Widget pulldown = XmCreatePulldownMenu(parent, const_cast<char*>("pulldown"), nullptr, 0);
    XtVaSetValues(pulldown, XmNbackground, background, XmNforeground, foreground, nullptr);
    Widget history = nullptr;
    // A count of zero or less makes no buttons and leaves an empty pulldown with no history.
    for (int i = 0; i < count; i++) {
        CompoundString text(texts[i]);
        Widget item = XtVaCreateManagedWidget("button", xmPushButtonWidgetClass, pulldown, XmNlabelString,
                                              static_cast<XmString>(text), XmNbackground, background,
                                              XmNforeground, foreground, XmNfontList, fontList, nullptr);
        if (callback)
            XtAddCallback(item, XmNactivateCallback, callback, reinterpret_cast<XtPointer>(static_cast<intptr_t>(i)));
        // The shown button is the one at selected, or the last one when selected is count or more:
        // count 5 and selected 7 pick index 4. A negative selected leaves history null.
        if (i == selected || (selected >= count && i == count - 1))
            history = item;
    }
    if (label && *label)
        x += kLabelCharWidth * static_cast<int>(strlen(label)) + 2;
    // Sixteen slots leave room for the at most eight arguments set below.
    Arg args[16];
    int n = 0;
    XtSetArg(args[n], XmNx, x), n++;
    XtSetArg(args[n], XmNy, y), n++;
    XtSetArg(args[n], XmNsubMenuId, pulldown), n++;
    // XmNmenuHistory is set only when a button matched, so a null history is never passed to the
    // option menu.
    if (history)
        XtSetArg(args[n], XmNmenuHistory, history), n++;
    XtSetArg(args[n], XmNforeground, foreground), n++;
    XtSetArg(args[n], XmNbackground, background), n++;
    XtSetArg(args[n], XmNfontList, fontList), n++;
    XtSetArg(args[n], XmNentryAlignment, XmALIGNMENT_BEGINNING), n++;
    Widget option = XmCreateOptionMenu(parent, const_cast<char*>("option_menu"), args, static_cast<Cardinal>(n));
    if (label && *label) {
        // The label goes into the option menu's label gadget after creation, in the same font list
        // as the buttons.
        Widget gadget = XmOptionLabelGadget(option);
        CompoundString text(label);
        XtVaSetValues(gadget, XmNfontList, fontList, XmNlabelString, static_cast<XmString>(text), nullptr);
    }
    if (menu)
        *menu = option;
    return option;
}
