// SPDX-License-Identifier: MIT
// Custom functions without a display: recorded keys and their string form,
// Backspace, and creating, modifying and deleting functions in a
// configuration with the button maps that refer to them.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "harness.h"
#include "tlconfig.h"
#include "tlwrite.h"
#include "uidata.h"
#include "uiktcustfuncs.h"
#include "uiktcustkeys.h"
#include "uiktlogic.h"

using namespace qrvtest;

namespace {

using Keys = std::vector<UiKtCust_Key>;

// A key entry is a keysym and a flag: 1 for a press, 0 for a release.
UiKtCust_Key Down(KeySym s)
{
    return {s, 1};
}

UiKtCust_Key Up(KeySym s)
{
    return {s, 0};
}

// The string form of the keys, and the keys the list keeps.
std::pair<std::string, Keys> Form(Keys keys)
{
    // n goes in as the number of keys and comes back as the number the list keeps. The call
    // returns 1 when the whole text fits in CUST_TEXT_SIZE.
    int n = static_cast<int>(keys.size());
    char text[CUST_TEXT_SIZE];
    EXPECT_EQ(MakeStringFromKeystrokes(keys.data(), &n, text), 1);
    keys.resize(static_cast<size_t>(n));
    return {text, keys};
}

struct FormCase {
    Keys typed;
    std::string text;
};

TEST(KeystrokeForm, ModifiersLeadTheKeysTheyHold)
{
    // Right-hand modifiers and Meta are written under the left-hand names. Held modifiers are
    // written in the order Control, Alt, Shift whatever order they were pressed in. A modifier
    // released before a key does not lead that key, other non-printing keys go in angle brackets,
    // and a modifier pressed and released alone writes nothing.
    const FormCase cases[] = {
        {{Down(XK_Control_L), Down(XK_c), Up(XK_c), Up(XK_Control_L)}, "<Control_L>c"},
        {{Down(XK_Shift_R), Down(XK_a), Up(XK_a), Up(XK_Shift_R), Down(XK_b)}, "<Shift_L>ab"},
        {{Down(XK_Shift_L), Down(XK_Alt_R), Down(XK_Control_R), Down(XK_x)}, "<Control_L><Alt_L><Shift_L>x"},
        {{Down(XK_Meta_L), Down(XK_x), Up(XK_Meta_L), Down(XK_y)}, "<Alt_L>xy"},
        {{Down(XK_Return), Down(XK_1), Down(XK_space), Down(XK_F3)}, "<Return>1<space><F3>"},
        {{Down(XK_Control_L), Up(XK_Control_L)}, ""},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(Form(c.typed).first, c.text);
    // Releases of ordinary keys leave the list; the modifiers' stay.
    EXPECT_EQ(Form(cases[0].typed).second, (Keys{Down(XK_Control_L), Down(XK_c), Up(XK_Control_L)}));
}

TEST(KeystrokeForm, StopsShortOf255Characters)
{
    Keys keys(254, Down(XK_a));
    EXPECT_EQ(Form(keys).first, std::string(254, 'a'));
    keys.push_back(Down(XK_b));
    int n = static_cast<int>(keys.size());
    char text[CUST_TEXT_SIZE];
    // The 255th character does not fit, so the call returns 0 and the text keeps the first 254.
    EXPECT_EQ(MakeStringFromKeystrokes(keys.data(), &n, text), 0);
    EXPECT_EQ(std::string(text), std::string(254, 'a'));
}

TEST(KeystrokeForm, ReadsBackWhatItWrites)
{
    for (const char* text : {"<Control_L>c<Return>", "<Shift_L>a", "ab<F3>", "<Control_L><Alt_L>x<Alt_L>y", "<slash>9"}) {
        Keys keys(CUST_MAX_KEYS);
        // The call returns the number of key entries it writes, and the list is cut to that count.
        keys.resize(static_cast<size_t>(UiKtCust_StringToKeyStrokes(nullptr, keys.data(), text)));
        EXPECT_EQ(Form(keys).first, text);
    }
    Keys keys(CUST_MAX_KEYS);
    // Three entries: Control pressed, c pressed, Control released. The release of c is not part of
    // the list.
    ASSERT_EQ(UiKtCust_StringToKeyStrokes(nullptr, keys.data(), "<Control_L>c"), 3);
    EXPECT_EQ(keys[0], Down(XK_Control_L));
    EXPECT_EQ(keys[1], Down(XK_c));
    EXPECT_EQ(keys[2], Up(XK_Control_L));
    // Names no key has are left out; a name may end with the text.
    ASSERT_EQ(UiKtCust_StringToKeyStrokes(nullptr, keys.data(), "<NoSuchKey>a<Return"), 2);
    EXPECT_EQ(keys[1], Down(XK_Return));
}

struct BackspaceCase {
    Keys typed;
    std::string after;
    Keys kept;
};

TEST(KeystrokeForm, BackspaceTakesTheLastKeyWithItsModifiers)
{
    // Backspace removes the last ordinary key together with the modifiers that were pressed only
    // for it. A modifier still held for an earlier key gets its release appended.
    const BackspaceCase cases[] = {
        {{Down(XK_Control_L), Down(XK_c), Up(XK_Control_L)}, "", {}},
        {{Down(XK_a), Down(XK_b)}, "a", {Down(XK_a)}},
        // Control still held for c: it is released at the end.
        {{Down(XK_Control_L), Down(XK_c), Down(XK_d)},
         "<Control_L>c",
         {Down(XK_Control_L), Down(XK_c), Up(XK_Control_L)}},
        {{Down(XK_a), Down(XK_Shift_L), Down(XK_Control_L), Down(XK_b), Up(XK_Control_L)}, "a", {Down(XK_a)}},
    };
    for (const BackspaceCase& c : cases) {
        Keys keys = Form(c.typed).second;
        int n = static_cast<int>(keys.size());
        UiKtCust_DropLastKey(keys.data(), &n);
        keys.resize(static_cast<size_t>(n));
        EXPECT_EQ(keys, c.kept);
        EXPECT_EQ(Form(keys).first, c.after);
    }
}

struct CustomList : ::testing::Test {
    TlConfig& c = shaping.config;
    void SetUp() override
    {
        UdUi_DefaultStrings();
        InitDefaultConfig(&c);  // 24 built-in functions
    }
    void TearDown() override { TlFreeConfigStructure(&c); }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < c.numButtonCharacters; i++)
            out.emplace_back(c.buttonCharacters[i].label);
        return out;
    }
};

TEST_F(CustomList, CreatedFunctionsAreNumberedAfterEveryFunction)
{
    // A last argument of -1 creates a function; 0 or more modifies the function at that index.
    ASSERT_EQ(UiKtCust_Set(&c, "Copy", "<Control_L>c", -1), 0);
    ASSERT_EQ(UiKtCust_Set(&c, "Paste", "<Control_L>v", -1), 0);
    ASSERT_EQ(c.numButtonCharacters, 2);
    // The first custom function is named 26 and the next 27, following the count rule traced in
    // the last test.
    EXPECT_STREQ(c.buttonCharacters[0].name, "USER_DEF_26");
    EXPECT_STREQ(c.buttonCharacters[1].name, "USER_DEF_27");
    EXPECT_STREQ(c.buttonCharacters[1].keys, "<Control_L>v");
    EXPECT_EQ(UiKtCust_UserDefinedCount(&c), 2);
}

struct Refusal {
    const char* label;
    const char* keys;
    int replace;
    int message;
};

TEST_F(CustomList, RefusalsChangeNothing)
{
    ASSERT_EQ(UiKtCust_Set(&c, "Copy", "<Control_L>c", -1), 0);
    ASSERT_EQ(UiKtCust_Set(&c, "Paste", "<Control_L>v", -1), 0);
    // Each case must be refused. An empty key string or a blank label gives 107, a 25-character
    // label gives 111, and a label already used by a built-in or another custom function gives
    // 108, also when modifying.
    const Refusal cases[] = {
        {"Cut", "", -1, 107},
        {"", "x", -1, 107},
        {"   ", "x", -1, 107},
        {"Twenty-five characters!!!", "x", -1, 111},
        {"Rotations", "x", -1, 108},  // a built-in function's
        {"Copy", "x", -1, 108},
        {"Paste", "x", 0, 108},       // another custom function's
        {"Rotations", "x", 1, 108},
    };
    for (const Refusal& r : cases) {
        EXPECT_EQ(UiKtCust_Set(&c, r.label, r.keys, r.replace), r.message) << r.label;
        EXPECT_EQ(Labels(), (std::vector<std::string>{"Copy", "Paste"})) << r.label;
    }
    EXPECT_EQ(UiKtCust_Set(&c, "Twenty-four characters!!", "x", -1), 0);
    // Modifying may keep the function's own label.
    EXPECT_EQ(UiKtCust_Set(&c, "Copy", "<Control_L>C", 0), 0);
    EXPECT_STREQ(c.buttonCharacters[0].keys, "<Control_L>C");
    EXPECT_STREQ(c.buttonCharacters[0].name, "USER_DEF_26");
}

TEST_F(CustomList, TwentyCustomFunctionsBesideTwentyFourBuiltIn)
{
    for (int i = 0; i < 20; i++)
        ASSERT_EQ(UiKtCust_Set(&c, ("F" + std::to_string(i)).c_str(), "x", -1), 0) << i;
    // Twenty custom functions are the limit, so a 21st is refused with 109 and the list keeps
    // twenty.
    EXPECT_EQ(UiKtCust_Set(&c, "One more", "x", -1), 109);
    EXPECT_EQ(c.numButtonCharacters, 20);
}

TEST_F(CustomList, DeletingRenumbersTheFunctionsAfterItAndTheirButtons)
{
    for (const char* l : {"One", "Two", "Three", "Four"})
        ASSERT_EQ(UiKtCust_Set(&c, l, l, -1), 0);
    const int d = TL_DEVICE_K520XTR;
    // Maps index buttonCharacters from 0, so index 2 is "Three" and index 3 is "Four".
    c.buttonUser[d][4] = {TL_TYPE_CHARACTERS, 2, 0, 0};                   // button 5: Three
    c.buttonUser[d][30] = {TL_TYPE_CHARACTERS, 3, 0, 0};                  // button 31: Four
    c.buttonUser[TL_DEVICE_K310][0] = {TL_TYPE_CHARACTERS, 1, 0, 0};      // another device: Two
    c.motionMapPosUser[TL_DEVICE_K210][0] = {TL_TYPE_CHARACTERS, 2, 0, 0, 0, 0};

    // Deleting index 1 ("Two") lowers the index of every map pointing past it, button maps and
    // motion maps alike. A map that pointed at "Two" on another device becomes undefined.
    ASSERT_EQ(UiKtCust_Delete(&c, 1, d), 0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"One", "Three", "Four"}));
    EXPECT_STREQ(c.buttonCharacters[1].keys, "Three");
    EXPECT_STREQ(c.buttonCharacters[1].name, "USER_DEF_27");  // names stay in place
    EXPECT_EQ(c.buttonUser[d][4].index, 1);
    EXPECT_EQ(c.buttonUser[d][30].index, 2);
    EXPECT_EQ(c.buttonUser[TL_DEVICE_K310][0].type, TL_TYPE_UNDEFINED);
    EXPECT_EQ(c.motionMapPosUser[TL_DEVICE_K210][0].index, 1);

    // Saved and read back, button 5 still types what it typed.
    c.versionMajor = 5;
    c.versionMinor = 1;
    c.devicePresent[d] = 1;
    c.owner = TL_OWNER_USER;
    c.platform = TL_PLATFORM_XWINDOWS;
    TempDir dir;
    ASSERT_EQ(TlWriteConfigFile(&c, (dir / "c.rc").c_str()), 0);
    TlConfig back{};
    TlInitConfigStructure(&back);
    ASSERT_EQ(TlReadConfigFile(&back, (dir / "c.rc").c_str()), 0);
    const TlButtonMap& b5 = back.buttonUser[d][4];
    ASSERT_EQ(b5.type, TL_TYPE_CHARACTERS);
    EXPECT_STREQ(back.buttonCharacters[b5.index].label, "Three");
    TlFreeConfigStructure(&back);

    // A function on a button is not deleted.
    EXPECT_EQ(UiKtCust_Delete(&c, 1, d), 112);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"One", "Three", "Four"}));
    int button = -1, index = -1;
    // On a match the call reports the 0-based button (4 for button 5) and the function's index (1
    // for "Three").
    EXPECT_EQ(UiKtMap_CheckForMappedChar(&c, d, "Three", &button, &index), 1);
    EXPECT_EQ(button, 4);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(UiKtMap_CheckForMappedChar(&c, d, "Four"), 0);  // button 31 is beyond the panel's 24
}

TEST_F(CustomList, ANewNameAvoidsOnesTheFileAlreadyHas)
{
    TlFunctionEntry*& list = c.buttonCharacters;
    // The file's function already holds the name with number 27, so that number is taken.
    ASSERT_EQ(AddButtonCharacter(&list, &c.numButtonCharacters, "Old", "o", 27), 1);
    ASSERT_EQ(UiKtCust_Set(&c, "New", "n", -1), 0);  // 24 + 1 + 2 = 27, taken
    // The new name skips the taken 27 and uses 28.
    EXPECT_STREQ(c.buttonCharacters[1].name, "USER_DEF_28");
}

}  // namespace
