// SPDX-License-Identifier: MIT
// The Motif convenience routines on a real server: what each leaves in the
// widget, and the option menu chosen from with the pointer.
#include <gtest/gtest.h>  // before the X headers, whose macros clash with it

#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <cstdint>

#include "gui.h"
#include "harness.h"
#include "qrvxm.h"

using namespace qrvtest;

namespace {

// Each test gets its own virtual X server in x, an Xt application context connected to it, and a
// 400x300 application shell holding a Form, which the tests use as the parent of the widgets they
// check.
class QrvXm : public ::testing::Test {
protected:
    // The toolkit is initialized before the context is created, and both exist before the display
    // is opened. If the display cannot be opened, the ASSERT ends SetUp early and leaves shell and
    // form null.
    void SetUp() override
    {
        XtToolkitInitialize();
        app = XtCreateApplicationContext();
        // XtOpenDisplay takes a writable argc/argv pair, so the program name is copied into a
        // local char array rather than passed as a string literal.
        char name[] = "qrvxmtest";
        char* argv[] = {name, nullptr};
        int argc = 1;
        display = XtOpenDisplay(app, x.display().c_str(), name, "QrvXmTest", nullptr, 0, &argc, argv);
        ASSERT_NE(display, nullptr);
        shell = XtVaAppCreateShell("qrvxmtest", "QrvXmTest", applicationShellWidgetClass, display, XmNwidth, 400,
                                   XmNheight, 300, nullptr);
        form = XtVaCreateManagedWidget("form", xmFormWidgetClass, shell, nullptr);
    }
    // app is null only when SetUp never got as far as creating it. Destroying the context also
    // closes its display along with everything built on it.
    void TearDown() override
    {
        if (app)
            XtDestroyApplicationContext(app);
    }
    // Realizes the shell and pumps events until it is viewable, since only a mapped window takes
    // pointer clicks. A failing ASSERT here returns from Show only, so the test that called it
    // goes on.
    void Show()
    {
        XtRealizeWidget(shell);
        ASSERT_TRUE(gui::Pump(app, [&] { return gui::Viewable(shell); }));
    }
    // Black and White are the screen's own pixels, passed as the colors of the option menu in the
    // pulldown tests.
    Pixel Black() { return BlackPixelOfScreen(XtScreen(shell)); }
    Pixel White() { return WhitePixelOfScreen(XtScreen(shell)); }

    // Declared first, so the server is built before the other members and destroyed after them;
    // SetUp connects to its display() name.
    Xvfb x;
    XtAppContext app = nullptr;
    Display* display = nullptr;
    Widget shell = nullptr, form = nullptr;
};

TEST_F(QrvXm, TextsKeepTheirLineBreaksAndTitlesGoWhereTheWidgetShowsThem)
{
    Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, nullptr);
    QrvXmSetLabel(label, "Keep On\nTop");
    EXPECT_EQ(gui::Label(label), "Keep On\nTop");

    Widget box = XmCreateMessageBox(form, const_cast<char*>("box"), nullptr, 0);
    QrvXmSetMessage(box, "There is already a file.\nOverwrite?");
    EXPECT_EQ(gui::Message(box), "There is already a file.\nOverwrite?");

    // The dialog hangs off the shell, and its title is read back from XmNdialogTitle. The scale
    // further down takes its title in XmNtitleString, so the same call must pick the resource by
    // the kind of widget.
    Widget board = XmCreateBulletinBoardDialog(shell, const_cast<char*>("board"), nullptr, 0);
    QrvXmSetTitle(board, "Qorvane 9.2.17");
    QrvXmSetTitle(board, nullptr);  // a missing text leaves the title
    XmString title = nullptr;
    XtVaGetValues(board, XmNdialogTitle, &title, nullptr);
    char* text = nullptr;
    // Takes the text of the default-tagged segment into newly allocated memory, which XtFree
    // releases.
    XmStringGetLtoR(title, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text);
    EXPECT_STREQ(text, "Qorvane 9.2.17");
    XtFree(text);
    XmStringFree(title);

    Widget scale = XtVaCreateManagedWidget("scale", xmScaleWidgetClass, form, nullptr);
    QrvXmSetTitle(scale, "Sensitivity");
    XmString scaleTitle = nullptr;
    XtVaGetValues(scale, XmNtitleString, &scaleTitle, nullptr);
    XmStringGetLtoR(scaleTitle, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text);
    EXPECT_STREQ(text, "Sensitivity");
    XtFree(text);
    XmStringFree(scaleTitle);
}

// Passes a null widget to every routine; the test only needs each call to return, with the
// pulldown also giving null and leaving the menu slot untouched.
TEST_F(QrvXm, EveryRoutineIgnoresAMissingWidget)
{
    const char* texts[] = {"a"};
    QrvXmSetLabel(nullptr, "x");
    QrvXmSetMessage(nullptr, "x");
    QrvXmSetTitle(nullptr, "x");
    QrvXmSetList(nullptr, texts, 1);
    QrvXmSetToggle(nullptr, 1);
    QrvXmSetSlider(nullptr, 3);
    Widget menu = nullptr;
    EXPECT_EQ(QrvXmCreatePulldownMenu(nullptr, &menu, nullptr, texts, 1, 0, 0, 0, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(menu, nullptr);
}

// Two items go in first. A count of 0 and a count of 257 must both leave those two in place, and
// 256 is the largest count that replaces them.
TEST_F(QrvXm, ListItemsAreReplacedOnlyForACountFrom1To256)
{
    Widget list = XmCreateScrolledList(form, const_cast<char*>("list"), nullptr, 0);
    const char* two[] = {"Any Application", "My App"};
    QrvXmSetList(list, two, 2);
    EXPECT_EQ(gui::Items(list), (std::vector<std::string>{"Any Application", "My App"}));

    const char* one[] = {"Other"};
    QrvXmSetList(list, one, 0);
    std::vector<const char*> many(257, "x");
    QrvXmSetList(list, many.data(), 257);
    EXPECT_EQ(gui::Items(list).size(), 2u);
    QrvXmSetList(list, many.data(), 256);
    EXPECT_EQ(gui::Items(list).size(), 256u);
}

TEST_F(QrvXm, ToggleAndSliderAreSetWithoutCallingBack)
{
    Widget toggle = XtVaCreateManagedWidget("toggle", xmToggleButtonWidgetClass, form, nullptr);
    int calls = 0;
    // A lambda without captures converts to an Xt callback pointer, so the counter is reached
    // through the client data instead.
    XtAddCallback(
        toggle, XmNvalueChangedCallback, [](Widget, XtPointer n, XtPointer) { ++*static_cast<int*>(n); }, &calls);
    QrvXmSetToggle(toggle, 1);
    EXPECT_TRUE(gui::Set(toggle));
    // Any nonzero value sets the toggle, as 2 shows. No value-changed callback runs at any point,
    // so calls stays 0.
    QrvXmSetToggle(toggle, 2);  // not a state
    EXPECT_TRUE(gui::Set(toggle));
    QrvXmSetToggle(toggle, 0);
    EXPECT_FALSE(gui::Set(toggle));
    EXPECT_EQ(calls, 0);

    Widget scale = XtVaCreateManagedWidget("scale", xmScaleWidgetClass, form, XmNminimum, 1, XmNmaximum, 13, nullptr);
    QrvXmSetSlider(scale, 9);
    int value = 0;
    XmScaleGetValue(scale, &value);
    EXPECT_EQ(value, 9);
}

TEST_F(QrvXm, PulldownShowsTheSelectedItemAndReplacesTheMenuItHeld)
{
    const char* texts[] = {"Any Application", "Application Buttons", "My App"};
    struct Case {
        int selected;
        const char* shown;
    };
    // The selection is zero-based: 1 shows the second text. 7 is past the three items and shows
    // the last one.
    for (Case c : {Case{1, "Application Buttons"}, Case{3, "My App"}, Case{7, "My App"}}) {
        Widget menu = nullptr;
        Widget option = QrvXmCreatePulldownMenu(form, &menu, nullptr, texts, 3, c.selected, 310, 20, nullptr,
                                                nullptr, Black(), White());
        // The routine returns the option menu it stores through its second argument. The caller
        // has to manage it, as the click test below does.
        EXPECT_EQ(option, menu);
        EXPECT_STREQ(XtName(option), "option_menu");
        EXPECT_FALSE(XtIsManaged(option));
        EXPECT_EQ(gui::OptionShown(option), c.shown) << "selected " << c.selected;
    }

    Widget menu = nullptr;
    // The menu slot already holds a menu when the second call is made. The second call destroys
    // that menu, which the destroy callback records, and puts the new one in the slot.
    Widget first = QrvXmCreatePulldownMenu(form, &menu, nullptr, texts, 3, 0, 0, 0, nullptr, nullptr, 0, 0);
    bool destroyed = false;
    XtAddCallback(
        first, XmNdestroyCallback, [](Widget, XtPointer flag, XtPointer) { *static_cast<bool*>(flag) = true; },
        &destroyed);
    Widget second = QrvXmCreatePulldownMenu(form, &menu, "Mode", texts, 3, 0, 40, 20, nullptr, nullptr, 0, 0);
    // Runs pending events so that the destruction has taken effect before the flag is checked.
    gui::Settle(app);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(menu, second);
    Position x = 0, y = 0;
    XtVaGetValues(second, XmNx, &x, XmNy, &y, nullptr);
    EXPECT_EQ(x, 40 + 7 * 4 + 2);  // moved right for the four characters of its label
    EXPECT_EQ(y, 20);
    EXPECT_EQ(gui::Label(XmOptionLabelGadget(second)), "Mode");
}

TEST_F(QrvXm, ChoosingAnItemWithThePointerCallsBackWithItsIndex)
{
    const char* texts[] = {"Any Application", "Application Buttons", "My App"};
    // Static, because the callback is a lambda without captures and cannot hold a reference to a
    // local; it is reset to -1 for each run.
    static intptr_t chosen;
    chosen = -1;
    Widget menu = nullptr;
    // The item's index arrives as the callback's client data pointer and is turned back into a
    // number through intptr_t. The third item therefore gives 2.
    auto callback = [](Widget, XtPointer index, XtPointer) { chosen = reinterpret_cast<intptr_t>(index); };
    Widget option =
        QrvXmCreatePulldownMenu(form, &menu, nullptr, texts, 3, 0, 10, 10, callback, nullptr, Black(), White());
    XtManageChild(option);
    Show();

    // Clicking the option button posts the pulldown. The items are then taken from the pulldown's
    // children, in the order of the texts.
    ASSERT_TRUE(gui::Click(app, XmOptionButtonGadget(option)));
    Widget pulldown = nullptr;
    XtVaGetValues(option, XmNsubMenuId, &pulldown, nullptr);
    WidgetList items = nullptr;
    Cardinal n = 0;
    XtVaGetValues(pulldown, XmNchildren, &items, XmNnumChildren, &n, nullptr);
    ASSERT_EQ(n, 3u);
    ASSERT_TRUE(gui::Click(app, items[2]));
    ASSERT_TRUE(gui::Pump(app, [] { return chosen != -1; }));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(gui::OptionShown(option), "My App");
}

}  // namespace
