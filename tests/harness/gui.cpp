// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>  // before the X headers, whose macros clash with it

#include "gui.h"

#include <X11/extensions/XTest.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <cstring>
#include <poll.h>
#include <vector>

namespace qrvtest::gui {

namespace {

// Copies the context's display list into a vector and frees the array that Xt returned.
std::vector<Display*> Displays(XtAppContext app)
{
    Display** list = nullptr;
    Cardinal n = 0;
    XtGetDisplays(app, &list, &n);
    std::vector<Display*> v(list, list + n);
    XtFree(reinterpret_cast<char*>(list));
    return v;
}

// When set, Drain passes each pending input mask to it instead of XtAppProcessEvent, so a test can
// step in before events reach the toolkit.
std::function<void(XtAppContext, XtInputMask)> server;

// Serves everything queued; true when something was served.
bool Drain(XtAppContext app)
{
    // Keeps looping until XtAppPending reports nothing, so events that arise while serving are
    // served in the same call.
    bool any = false;
    while (XtInputMask mask = XtAppPending(app)) {
        if (server)
            server(app, mask);
        else
            XtAppProcessEvent(app, mask);
        any = true;
    }
    return any;
}

// Two clicks closer than the multi-click time are one double click to the
// toolkit (and a posted menu ignores the second): the server holds a press
// back until a hand could have clicked again.
std::chrono::steady_clock::time_point lastRelease;

// Milliseconds to hold back the next press. Example: with a multi-click time of 200 and a release
// 100 ms ago, the gap is 250 and the press waits 150.
unsigned long PressDelay(Display* d)
{
    const auto gap = std::chrono::milliseconds(XtGetMultiClickTime(d) + 50);
    const auto since = std::chrono::steady_clock::now() - lastRelease;
    return since >= gap ? 0 : static_cast<unsigned long>(std::chrono::duration_cast<Millis>(gap - since).count());
}

// Waits up to `ms` for input on the displays' connections.
void AwaitInput(XtAppContext app, int ms)
{
    // Returns after the timeout or on the first readable connection; the result is not checked,
    // because the caller drains and tests its condition either way.
    std::vector<pollfd> fds;
    for (Display* d : Displays(app))
        fds.push_back({ConnectionNumber(d), POLLIN, 0});
    poll(fds.data(), fds.size(), ms);
}

// The text of a compound string, a separator read as a line break.
std::string Unparse(XmString s)
{
    // Walks the string's components; tags and other non-text components add nothing to the result.
    std::string out;
    XmStringContext context;
    if (!s || !XmStringInitContext(&context, s))
        return out;
    unsigned int length = 0;
    XtPointer value = nullptr;
    for (;;) {
        XmStringComponentType type = XmStringGetNextTriple(context, &length, &value);
        if (type == XmSTRING_COMPONENT_END)
            break;
        if (type == XmSTRING_COMPONENT_SEPARATOR)
            out += '\n';
        else if (type == XmSTRING_COMPONENT_TEXT || type == XmSTRING_COMPONENT_LOCALE_TEXT)
            out.append(static_cast<const char*>(value), length);
        // Each component's value is freed and then cleared, so a later component without a value
        // does not free the same pointer again.
        XtFree(static_cast<char*>(value));
        value = nullptr;
    }
    XmStringFreeContext(context);
    return out;
}

// Motif returns a copy of an XmString resource, so it is freed here once its text has been read.
std::string StringResource(Widget w, const char* resource)
{
    XmString s = nullptr;
    XtVaGetValues(w, resource, &s, nullptr);
    std::string out = Unparse(s);
    XmStringFree(s);
    return out;
}

void FakeKey(Display* d, KeyCode code, bool down)
{
    // CurrentTime used as the delay means the event is sent at once.
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}

void PressSym(XtAppContext app, Display* d, KeySym sym)
{
    KeyCode code = XKeysymToKeycode(d, sym);
    ASSERT_NE(code, 0) << "no key for keysym " << sym;
    // Upper case and symbols sit in the shifted column of their key.
    const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym;
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    if (shifted)
        FakeKey(d, shift, true);
    FakeKey(d, code, true);
    FakeKey(d, code, false);
    if (shifted)
        FakeKey(d, shift, false);
    // Settling after every keystroke lets the application handle it before the next key arrives.
    Settle(app);
}

}  // namespace

// Passing an empty function brings back plain XtAppProcessEvent in Drain.
void SetServer(std::function<void(XtAppContext, XtInputMask)> serve)
{
    server = std::move(serve);
}

// The condition is checked at least once, after a drain, even when the timeout has already passed;
// between checks it waits at most 10 ms for input.
bool Pump(XtAppContext app, const std::function<bool()>& condition, Millis timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Drain(app);
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        AwaitInput(app, 10);
    }
}

// XSync makes the server send every event that earlier requests caused; the extra rounds catch
// events caused by handling the ones before them.
void Settle(XtAppContext app)
{
    for (int round = 0; round < 3; round++) {
        for (Display* d : Displays(app))
            XSync(d, False);
        Drain(app);
    }
}

// The path is resolved relative to root; a null root or an unknown path yields null and marks the
// test as failed.
Widget Find(Widget root, const std::string& path)
{
    Widget w = root ? XtNameToWidget(root, path.c_str()) : nullptr;
    EXPECT_NE(w, nullptr) << "no widget " << path;
    return w;
}

// Breadth-first search through the children of composite widgets; root is never matched, and
// neither are gadgets, because they are not subclasses of the label widget.
Widget FindLabelled(Widget root, const char* name, const std::string& label)
{
    std::vector<Widget> queue{root};
    for (size_t i = 0; i < queue.size(); i++) {
        Widget w = queue[i];
        if (XtIsComposite(w)) {
            WidgetList children = nullptr;
            Cardinal n = 0;
            XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &n, nullptr);
            queue.insert(queue.end(), children, children + n);
        }
        if (w != root && strcmp(XtName(w), name) == 0 && XtIsSubclass(w, xmLabelWidgetClass) && Label(w) == label)
            return w;
    }
    ADD_FAILURE() << "no widget " << name << " labelled " << label;
    return nullptr;
}

bool Viewable(Widget w)
{
    // A gadget has no window: its parent's stands for it.
    if (!w || !XtIsRealized(w) || (!XtIsWidget(w) && !XtIsManaged(w)))
        return false;
    XWindowAttributes a;
    return XGetWindowAttributes(XtDisplayOfObject(w), XtWindowOfObject(w), &a) && a.map_state == IsViewable;
}

bool ClickAt(XtAppContext app, Widget w, int x, int y)
{
    // Allows up to five seconds for the widget to be mapped before giving up.
    if (!Pump(app, [&] { return Viewable(w); }, 5s)) {
        ADD_FAILURE() << "widget " << (w ? XtName(w) : "(none)") << " is not on the screen";
        return false;
    }
    Position rx = 0, ry = 0;
    // XTest moves the pointer in root coordinates, so the point inside the widget is translated
    // first.
    XtTranslateCoords(w, static_cast<Position>(x), static_cast<Position>(y), &rx, &ry);
    Display* d = XtDisplayOfObject(w);
    // Each step served before the next, as a hand gives them time; the
    // pointer comes to rest in the widget with a last small move, which is
    // what arms the item of a posted menu.
    const int screen = XScreenNumberOfScreen(XtScreenOfObject(w));
    XTestFakeMotionEvent(d, screen, rx - 1, ry - 1, CurrentTime);
    Settle(app);
    XTestFakeMotionEvent(d, screen, rx, ry, CurrentTime);
    Settle(app);
    // The press is delayed when needed, so it cannot join the previous click into a double click.
    XTestFakeButtonEvent(d, 1, True, PressDelay(d));
    Settle(app);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    Settle(app);
    // Stored after the release, so the next press measures its distance from this click.
    lastRelease = std::chrono::steady_clock::now();
    return true;
}

bool Click(XtAppContext app, Widget w)
{
    Dimension width = 0, height = 0;
    if (w)
        XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    // Aims at the centre of the widget; a null widget ends up at 0,0 and fails in ClickAt.
    return ClickAt(app, w, width / 2, height / 2);
}

bool ClickItem(XtAppContext app, Widget list, int position)
{
    int top = 0, visible = 0;
    XtVaGetValues(list, XmNtopItemPosition, &top, XmNvisibleItemCount, &visible, nullptr);
    // List positions begin at 1. Example: with top 3 and 5 visible items, positions 3 to 7 are on
    // view; anything else is scrolled to the top first.
    if (position < top || position >= top + visible)
        XmListSetPos(list, position);
    Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    if (!XmListPosToBounds(list, position, &x, &y, &w, &h)) {
        ADD_FAILURE() << "no item " << position << " in the list";
        return false;
    }
    // Five pixels in from the item's left edge and halfway down its height.
    return ClickAt(app, list, x + 5, y + h / 2);
}

void Type(XtAppContext app, Display* d, const std::string& text)
{
    // Each byte is used as a keysym; printable ASCII and Latin-1 keysyms share their character
    // codes.
    for (unsigned char c : text)
        PressSym(app, d, c == ' ' ? XK_space : static_cast<KeySym>(c));
}

void Key(XtAppContext app, Display* d, const char* keysymName)
{
    PressSym(app, d, XStringToKeysym(keysymName));
}

void Chord(XtAppContext app, Display* d, const std::vector<std::string>& keysymNames)
{
    std::vector<KeyCode> codes;
    for (const std::string& name : keysymNames) {
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
        // An unknown name ends the call before any key is pressed, so no key is left held down.
        ASSERT_NE(code, 0) << "no key for " << name;
        codes.push_back(code);
    }
    for (KeyCode c : codes)
        FakeKey(d, c, true);
    // Keys are released in reverse order, so a modifier pressed first stays held until the other
    // keys are released.
    for (auto c = codes.rbegin(); c != codes.rend(); ++c)
        FakeKey(d, *c, false);
    Settle(app);
}

std::string Label(Widget w)
{
    return w ? StringResource(w, XmNlabelString) : "";
}

std::string Message(Widget w)
{
    return w ? StringResource(w, XmNmessageString) : "";
}

std::string Text(Widget w)
{
    if (!w)
        return "";
    // Text fields and text widgets return their contents through different calls; both results are
    // freed with XtFree.
    char* s = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
    std::string out = s ? s : "";
    XtFree(s);
    return out;
}

std::vector<std::string> Items(Widget list)
{
    XmStringTable items = nullptr;
    int n = 0;
    XtVaGetValues(list, XmNitems, &items, XmNitemCount, &n, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
        out.push_back(Unparse(items[i]));
    return out;
}

std::string OptionShown(Widget optionMenu)
{
    // The option button follows the menu history once it is on the screen.
    Widget history = nullptr;
    // A null menu or an unset history both give an empty label.
    if (optionMenu)
        XtVaGetValues(optionMenu, XmNmenuHistory, &history, nullptr);
    return Label(history);
}

bool Set(Widget toggle)
{
    return toggle && XmToggleButtonGetState(toggle);
}

}  // namespace qrvtest::gui
