// SPDX-License-Identifier: MIT
// The Custom Functions screen on a real server: keys typed into the command
// text become a macro, Set Function creates or modifies it, the list offers
// the functions made this way, and Delete Function renumbers the rest; a
// macro recorded here, mapped and saved, is typed by the daemon when its
// button is pressed on the device.
#include "panel_fixture.h"

#include <Xm/MessageB.h>
#include <Xm/Text.h>

#include "suite.h"
#include "uikt.h"
#include "uiktmap.h"
#include "xclient.h"

using namespace qrvtest;

namespace {

struct CustomScreen : PanelTest {
    Widget label = nullptr, command = nullptr, list = nullptr;

    void Open(std::vector<std::string> options = {})
    {
        ASSERT_TRUE(Start(options));
        More();
        Click(UiKtTab(UI_SCREEN_CUSTOM));
        ASSERT_EQ(UdUi_data.activeScreen, UI_SCREEN_CUSTOM);
        label = W("*UiKtCustLabel");
        command = W("*UiKtCustComm");
        list = W("*ScreenForm3*UiKtCustList");
    }
    // Types into the command text, as keys held together one chord at a time.
    void Record(const std::vector<std::vector<std::string>>& chords)
    {
        Click(command);
        for (const auto& chord : chords)
            gui::Chord(app, UdUi_data.display, chord);
    }
    void Name(const std::string& text)
    {
        Click(label);
        Type(text);
    }
    // The message dialog's text, dismissed; "" when none was shown.
    std::string Message()
    {
        const std::string text = Shown("UiErrorDialog");
        if (!text.empty())
            Click(XmMessageBoxGetChild(W("*UiErrorDialog"), XmDIALOG_OK_BUTTON));
        return text;
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < shaping.config.numButtonCharacters; i++)
            out.emplace_back(shaping.config.buttonCharacters[i].label);
        return out;
    }
};

TEST_F(CustomScreen, TypedKeysBecomeTheirStringForm)
{
    Open();
    Record({{"Control_L", "c"}});
    EXPECT_EQ(gui::Text(command), "<Control_L>c");
    EXPECT_EQ(XmTextGetInsertionPosition(command), XmTextGetLastPosition(command));
    Record({{"a"}, {"Return"}, {"Shift_L", "b"}, {"Tab"}});
    EXPECT_EQ(gui::Text(command), "<Control_L>ca<Return><Shift_L>b<Tab>");

    Click("*UiKtCustBackspace");
    EXPECT_EQ(gui::Text(command), "<Control_L>ca<Return><Shift_L>b");
    for (int i = 0; i < 3; i++)
        Click("*UiKtCustBackspace");
    EXPECT_EQ(gui::Text(command), "<Control_L>c");
    Click("*UiKtCustBackspace");
    EXPECT_EQ(gui::Text(command), "");
    Click("*UiKtCustBackspace");  // nothing left: nothing happens

    Record({{"x"}});
    Name("Label");
    Click("*UiKtCustClear");
    EXPECT_EQ(gui::Text(command), "");
    EXPECT_EQ(gui::Text(label), "");
}

TEST_F(CustomScreen, SetFunctionCreatesANumberedFunction)
{
    Open();
    const int sync = UdUi_data.syncCounter;
    Record({{"Control_L", "c"}, {"Return"}});
    Name("Copy line");
    Click("*UiKtCustSetFunc");
    EXPECT_EQ(Message(), "");
    ASSERT_EQ(shaping.config.numButtonCharacters, 1);
    const TlFunctionEntry& f = shaping.config.buttonCharacters[0];
    EXPECT_STREQ(f.name, "USER_DEF_26");
    EXPECT_STREQ(f.label, "Copy line");
    EXPECT_STREQ(f.keys, "<Control_L>c<Return>");
    EXPECT_EQ(shaping.configModified, 1);
    EXPECT_NE(UdUi_data.syncCounter, sync);
    EXPECT_EQ(gui::Items(list), std::vector<std::string>{"Copy line   <Control_L>c<Return>"});
    EXPECT_EQ(gui::Text(command), "");
    EXPECT_EQ(gui::Text(label), "");

    Record({{"Alt_L", "F4"}});
    Name("Close");
    Shot("panel-custom");
}

struct RefusalCase {
    std::vector<std::vector<std::string>> keys;
    std::string label;
    std::string message;
};

TEST_F(CustomScreen, RefusalsAreExplainedAndStoreNothing)
{
    Open();
    const RefusalCase cases[] = {
        {{}, "Nothing", "Create Function Error:  empty definition"},
        {{{"a"}}, "", "Create Function Error:  empty definition"},
        {{{"a"}}, "Twenty-five characters!!!", "Create Function Error:  function label too long (24 characters maximum)"},
        {{{"a"}}, "Rotations", "Create Function Error:  duplicate function label"},
    };
    for (const RefusalCase& c : cases) {
        Click("*UiKtCustClear");
        if (!c.keys.empty())
            Record(c.keys);
        if (!c.label.empty())
            Name(c.label);
        Click("*UiKtCustSetFunc");
        EXPECT_EQ(Message(), c.message) << c.label;
        EXPECT_EQ(shaping.config.numButtonCharacters, 0) << c.label;
    }
    // Message 110: a macro of more than 254 characters is not recorded.
    Click("*UiKtCustClear");
    Record(std::vector<std::vector<std::string>>(31, {"Return"}));
    const std::string full = gui::Text(command);
    EXPECT_EQ(full.size(), 31u * 8);
    Record({{"Return"}});
    EXPECT_EQ(Message(), "Create Function Error:  function command too long");
    EXPECT_EQ(UdUi_data.messageReason, 110);
    EXPECT_EQ(gui::Text(command), full);
    Record({{"a"}});
    EXPECT_EQ(gui::Text(command), full + "a");
}

TEST_F(CustomScreen, ListedFunctionsAreModifiedAndDeleted)
{
    UserConfig("custom.rc");
    WriteFile(home / ".qrvrc", "Custom Test");
    Open();
    // Only the functions made on this screen are listed.
    EXPECT_EQ(gui::Items(list), (std::vector<std::string>{"First   a", "Second   <Shift_L>b",
                                                           "Third   <Control_L>c<Return>", "Fourth   d"}));
    Pick(list, 2);
    EXPECT_EQ(gui::Text(label), "Second");
    EXPECT_EQ(gui::Text(command), "<Shift_L>b");
    EXPECT_TRUE(XtIsSensitive(label));
    Record({{"x"}});
    EXPECT_EQ(gui::Text(command), "<Shift_L>bx");
    Click("*UiKtCustSetFunc");
    EXPECT_EQ(Message(), "");
    EXPECT_STREQ(shaping.config.buttonCharacters[2].keys, "<Shift_L>bx");
    EXPECT_STREQ(shaping.config.buttonCharacters[2].name, "USER_DEF_6");
    EXPECT_EQ(gui::Items(list)[1], "Second   <Shift_L>bx");

    // A function on a button keeps its label, and is not deleted.
    Pick(list, 3);
    EXPECT_EQ(gui::Text(label), "Third");
    EXPECT_FALSE(XtIsSensitive(label));
    Click("*UiKtCustClear");
    EXPECT_EQ(gui::Text(command), "");
    EXPECT_EQ(gui::Text(label), "Third");
    Click("*UiKtCustDelete");
    EXPECT_EQ(Message(), "Delete Function Error:  you attempted to delete a function currently\n"
                         "mapped to a button.  Please unmap the function first.");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Copy", "First", "Second", "Third", "Fourth"}));
    EXPECT_EQ(gui::Text(label), "");
    EXPECT_TRUE(XtIsSensitive(label));

    // Deleting the second: button 5 still carries "Third", which moved down.
    Pick(list, 2);
    Click("*UiKtCustDelete");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Copy", "First", "Third", "Fourth"}));
    const TlButtonMap& b5 = shaping.config.buttonUser[TL_DEVICE_K520XTR][4];
    EXPECT_EQ(b5.index, 2);
    EXPECT_STREQ(shaping.config.buttonCharacters[2].keys, "<Control_L>c<Return>");
    EXPECT_EQ(shaping.config.buttonUser[TL_DEVICE_K520XTR][13].index, 1);  // First stayed
    EXPECT_EQ(gui::Items(list), (std::vector<std::string>{"First   a", "Third   <Control_L>c<Return>", "Fourth   d"}));
    EXPECT_EQ(shaping.configModified, 1);

    // Choosing the selected item again deselects it and clears the fields.
    Pick(list, 1);
    EXPECT_EQ(gui::Text(label), "First");
    Pick(list, 1);
    EXPECT_EQ(gui::Text(label), "");
    Click("*UiKtCustDelete");  // nothing selected: nothing happens
    EXPECT_EQ(shaping.config.numButtonCharacters, 4);
}

// The whole way of a macro: typed on this screen, offered at once by the
// Button Mapping screen and put on button 5 there, saved; then the daemon,
// with ktsim as the device, types it into the focused window when button 5
// is pressed.
TEST_F(CustomScreen, ARecordedMacroOnAButtonIsTypedIntoTheFocusedWindow)
{
    Open();
    Record({{"Shift_L", "h"}, {"i"}, {"Control_L", "Return"}});
    ASSERT_EQ(gui::Text(command), "<Shift_L>hi<Control_L><Return>");
    Name("Greeting");
    Click("*UiKtCustSetFunc");
    ASSERT_EQ(Message(), "");

    Click(UiKtTab(UI_SCREEN_MAPPING));
    ASSERT_EQ(UdUi_data.activeScreen, UI_SCREEN_MAPPING);
    const TlConfig& c = shaping.config;
    const int greeting = c.numButtonNumbers;  // the first custom function, after the built-in ones
    Choose(UiKtMap_Panel(0)->menu[4], greeting);
    EXPECT_EQ(gui::OptionShown(UiKtMap_Panel(0)->menu[4]), "Greeting");
    const TlButtonMap& b5 = c.buttonUser[shaping.deviceClass][4];
    ASSERT_EQ(b5.type, TL_TYPE_CHARACTERS);
    ASSERT_EQ(b5.index, 0);
    SaveAs("Macro Test");
    ASSERT_EQ(Shown("UiErrorDialog"), "");
    const std::vector<std::string> saved = FileNames(UserDir());
    ASSERT_EQ(saved.size(), 1u);

    // The daemon on a server and in a home of its own, with the saved file.
    Suite suite;
    ASSERT_TRUE(suite.Start({}, {}, UserDir() + "/" + saved[0], "Macro Test")) << suite.daemon->err();
    ASSERT_TRUE(suite.Handshake()) << suite.daemon->err();
    XClient& client = *suite.client;
    suite.sim->play("press 5\nrelease 5\n");
    ASSERT_TRUE(client.collectUntil([&](auto&) { return client.keys().size() >= 6; })) << suite.daemon->err();

    Display* d = client.display();
    auto code = [&](KeySym s) { return static_cast<unsigned>(XKeysymToKeycode(d, s)); };
    struct Key {
        int type;
        unsigned keycode, state;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    for (const XKeyEvent& k : client.keys()) {
        EXPECT_EQ(k.window, client.window());
        keys.push_back({k.type, k.keycode, k.state});
    }
    EXPECT_EQ(keys, (std::vector<Key>{{KeyPress, code(XK_h), ShiftMask},
                                      {KeyRelease, code(XK_h), ShiftMask},
                                      {KeyPress, code(XK_i), 0},
                                      {KeyRelease, code(XK_i), 0},
                                      {KeyPress, code(XK_Return), ControlMask},
                                      {KeyRelease, code(XK_Return), ControlMask}}));
}

}  // namespace
