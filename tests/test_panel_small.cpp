// SPDX-License-Identifier: MIT
// The small panel on a real server: its faces act as the device's buttons
// and name their functions, shift lock and keep on top, the texts that
// shrink with the window, the buttons a device lacks, the hand it is laid
// out for, and the side switch that is not offered.
#include "panel_fixture.h"

#include <Xm/PushB.h>

#include <cstring>
#include <filesystem>

#include "uibuild.h"
#include "uifilter.h"
#include "uiktgen.h"
#include "uism.h"

using namespace qrvtest;

namespace {

// The twelve faces in button order: 1 to 9, then A, B, C.
std::vector<Widget> Faces(Widget shell)
{
    // Takes push buttons only, first from the left form and then from the right form, each in
    // child order, so labels and other children placed between the faces are skipped and do not
    // shift the indices the tests use.
    std::vector<Widget> out;
    for (const char* form : {"*UiSmKtLeftButtons", "*UiSmKtRightButtons"}) {
        WidgetList children = nullptr;
        Cardinal n = 0;
        XtVaGetValues(gui::Find(shell, form), XmNchildren, &children, XmNnumChildren, &n, nullptr);
        for (Cardinal i = 0; i < n; i++)
            if (XtIsSubclass(children[i], xmPushButtonWidgetClass))
                out.push_back(children[i]);
    }
    return out;
}

// The tag of the font a widget's text is drawn in; "" while it shows no text.
std::string FontTag(Widget w)
{
    // Returns "" when the label is not drawn as a string, "?" when no font context can be made or
    // the first entry has no tag, and otherwise the tag of the first font in the list only.
    unsigned char type = 0;
    XmFontList fonts = nullptr;
    XtVaGetValues(w, XmNlabelType, &type, XmNfontList, &fonts, nullptr);
    if (type != XmSTRING)
        return "";
    XmFontContext context;
    if (!XmFontListInitFontContext(&context, fonts))
        return "?";
    XmStringCharSet tag = nullptr;
    XFontStruct* font = nullptr;
    std::string out = XmFontListGetNextFont(context, &tag, &font) && tag ? tag : "?";
    // XmFontListGetNextFont hands back a copy of the tag, which is freed here after it has been
    // copied into out.
    XtFree(tag);
    XmFontListFreeFontContext(context);
    return out;
}

Pixel Background(Widget w)
{
    Pixel p = 0;
    XtVaGetValues(w, XmNbackground, &p, nullptr);
    return p;
}

Pixel Foreground(Widget w)
{
    Pixel p = 0;
    XtVaGetValues(w, XmNforeground, &p, nullptr);
    return p;
}

// The tooltip for "More" under the shipped default configuration while shift is off, shared by the
// tests that point at "More" or release shift lock.
const std::string kRest = "Qorvane 9.2.17 for\nAny Application";

TEST_F(PanelTest, FacesActAsTheDeviceButtonsAndNameTheirFunctions)
{
    ASSERT_TRUE(Start());
    const std::vector<Widget> faces = Faces(shell);
    ASSERT_EQ(faces.size(), 12u);
    const char* texts[12] = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", " A ", " B ", " C "};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(gui::Label(faces[i]), texts[i]) << i;

    // Pointing at a face shows its function in the tooltip, and pointing at "More" shows kRest.
    PointAt(faces[1]);
    EXPECT_TRUE(Until([&] { return gui::Label(W("*UiSmToolTip")) == "Rotations"; }));
    PointAt(W("*UiSmKtMore"));
    EXPECT_TRUE(Until([&] { return gui::Label(W("*UiSmToolTip")) == kRest; }));

    // Face 1 is button 1 of the device: the default map switches
    // translations with it, and the tooltip says so.
    const int mask = shaping.config.currentHighPassMask;
    // Bit 0x008 of the high-pass mask is the one face 1 toggles under the default map; the second
    // click must restore the whole mask, so no other bit may change.
    ASSERT_TRUE(mask & 0x008);
    Click(faces[0]);
    EXPECT_FALSE(shaping.config.currentHighPassMask & 0x008);
    EXPECT_EQ(gui::Label(W("*UiSmToolTip")), "Translations OFF");
    Click(faces[0]);
    EXPECT_EQ(shaping.config.currentHighPassMask, mask);
}

TEST_F(PanelTest, FacesOfAnApplicationButtonReachTheApplication)
{
    UserConfig("apps.rc");
    WriteFile(home / ".qrvrc", "Test Apps");
    ASSERT_TRUE(Start());
    ASSERT_STREQ(shaping.config.appName, "Test Apps");
    // Under apps.rc, face 1 forwards to the application as one press event followed by one release
    // event, each carrying bit 1, which is 2.
    Click(Faces(shell)[0]);  // button 1: application button 1 in this configuration
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, UD_EVENT_BUTTON);
    EXPECT_EQ(sent[0].pressed, 1 << 1);
    EXPECT_EQ(sent[1].released, 1 << 1);
}

TEST_F(PanelTest, ShiftLockStarsTheFacesAndShowsTheShiftedLayer)
{
    ASSERT_TRUE(Start());
    const std::vector<Widget> faces = Faces(shell);
    Widget lock = W("*UiSmKtForm.Shift Lock");
    EXPECT_EQ(gui::Label(lock), "Shift\nLock");
    EXPECT_TRUE(XtIsSensitive(lock));

    // Locking shift records exactly one beep and adds a star to every face label, for example " 1"
    // becomes " 1* ", and the tooltips switch to the shifted layer's names.
    Click(lock);
    EXPECT_EQ(shaping.shiftState, ShiftState::Locked);
    EXPECT_EQ(beeps, std::vector<std::string>{"cC"});
    EXPECT_EQ(gui::Label(faces[0]), " 1* ");
    EXPECT_EQ(gui::Label(faces[11]), " C* ");
    PointAt(faces[0]);
    EXPECT_TRUE(Until([&] { return gui::Label(W("*UiSmToolTip")) == "TX Only"; }));
    PointAt(W("*UiSmKtMore"));
    EXPECT_TRUE(Until([&] { return gui::Label(W("*UiSmToolTip")) == "Shift Mode"; }));

    // Releasing the lock restores the plain labels at once, and the tooltip goes back to kRest
    // even though the pointer is still over "More".
    Click(lock);
    EXPECT_EQ(shaping.shiftState, ShiftState::Off);
    EXPECT_EQ(gui::Label(faces[0]), " 1");
    EXPECT_EQ(gui::Label(W("*UiSmToolTip")), kRest);
}

TEST_F(PanelTest, WithoutAShiftFunctionShiftLockCannotBeUsed)
{
    std::string text = ReadFile(std::string(QRV_SHIPPED_RC) + "/default.rc");
    // Each pass searches again from the start and replaces one occurrence, so every hold of either
    // shift function becomes UNDEFINED before the panel starts.
    for (const std::string shift : {"{ UI_SHIFT_MODE, HOLD }", "{ UI_SHIFT_MODE_2, HOLD }"})
        for (size_t at; (at = text.find(shift)) != std::string::npos;)
            text.replace(at, shift.size(), "UNDEFINED");
    // 17 is the length of "\"Any Application\"": 15 letters and spaces plus two quotes.
    text.replace(text.find("\"Any Application\""), 17, "\"No Shift\"");
    std::filesystem::create_directories(UserDir());
    WriteFile(UserDir() + "/noshift.rc", text);
    WriteFile(home / ".qrvrc", "No Shift");
    ASSERT_TRUE(Start());
    // With no shift function anywhere in the map, the state is Unavailable and the lock button is
    // greyed out.
    EXPECT_EQ(shaping.shiftState, ShiftState::Unavailable);
    EXPECT_FALSE(XtIsSensitive(W("*UiSmKtForm.Shift Lock")));
}

TEST_F(PanelTest, KeepOnTopOfTheSmallPanel)
{
    ASSERT_TRUE(Start());
    Click("*UiSmKtOnTop");
    EXPECT_EQ(shaping.keepOnTop, 1);
    EXPECT_EQ(beeps, std::vector<std::string>{"cC"});
    Click("*UiSmKtOnTop");
    EXPECT_EQ(shaping.keepOnTop, 0);
}

TEST_F(PanelTest, TextsShrinkThenVanishAsTheWindowGetsSmaller)
{
    ASSERT_TRUE(Start());
    const std::vector<Widget> faces = Faces(shell);
    // The texts follow one font scale: "More", the two toggles, the tooltip, the mode switch, and
    // the first and last faces.
    const std::vector<Widget> texts = {W("*UiSmKtMore"), W("*UiSmKtForm.Shift Lock"), W("*UiSmKtOnTop"),
                                       W("*UiSmToolTip"), W("*UiSmModeForm.LPFK"), faces[0], faces[11]};
    auto fonts = [&] {
        std::vector<std::string> out;
        for (Widget w : texts)
            out.push_back(FontTag(w));
        return out;
    };
    const std::vector<std::string> full = {"UiButtonFont", "UiTabFont",    "UiTabFont",   "UiTooltipFont",
                                           "UiTabFont",    "UiButtonFont", "UiButtonFont"};
    EXPECT_EQ(fonts(), full);
    Shot("panel-small");

    // "More" is 9% of the device panel's 80%: shorter than the 12-point
    // font's line at this height, taller than the 8-point font's.
    Resize(220, 230);
    // At 220 by 230 every text falls to the small font at the same time.
    EXPECT_EQ(fonts(), std::vector<std::string>(texts.size(), "UiSmallFont"));
    // The predicate never holds, so this only lets events run for 300 ms before the remembered
    // size is checked.
    Until([] { return false; }, Millis(300));  // the window keeps the size the user gave it
    EXPECT_EQ(UdUi_data.smallSize[0][0], 220);
    EXPECT_EQ(UdUi_data.smallSize[0][1], 230);

    // At 160 by 150 none of the texts shows a string any more, so FontTag gives "" for each.
    Resize(160, 150);
    EXPECT_EQ(fonts(), std::vector<std::string>(texts.size(), ""));

    // Growing back to 250 by 375 must bring back the full fonts and the "More" text itself.
    Resize(250, 375);
    EXPECT_EQ(fonts(), full);
    EXPECT_EQ(gui::Label(W("*UiSmKtMore")), "More");
}

// Either small panel, either hand: the mode switch's texts and its box's
// width follow the window down to nothing and come back with it.
struct SwitchCase {
    const char* name;
    // side selects which small panel is shown, and right starts the program with -right.
    int side;  // 0 the device panel, 1 the LPFK panel
    bool right;
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModeSwitchTexts : public PanelTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // What the panel's window shows, pixel by pixel.
    std::vector<char> Pixels()
    {
        // Settling first lets pending redraws reach the window before the grab.
        gui::Settle(app);
        Dimension w = 0, h = 0;
        XtVaGetValues(shell, XmNwidth, &w, XmNheight, &h, nullptr);
        XImage* image = XGetImage(UdUi_data.display, XtWindow(shell), 0, 0, w, h, AllPlanes, ZPixmap);
        if (!image)
            return {};
        // Copies the whole image, bytes_per_line times height bytes; an empty vector means the
        // grab failed.
        std::vector<char> out(image->data, image->data + image->bytes_per_line * image->height);
        XDestroyImage(image);
        return out;
    }
};

TEST_P(ModeSwitchTexts, ReturnWhenTheWindowGrowsAgain)
{
    const SwitchCase& c = GetParam();
    ASSERT_TRUE(Start(c.right ? std::vector<std::string>{"-right"} : std::vector<std::string>{}));
    if (c.side) {
        // Calls the mode change callback directly with UiData(1) and checks that the LPFK panel is
        // now shown.
        UiSm_ChangeModeCB(nullptr, UiData(1), nullptr);  // as a device button's mode change does
        ASSERT_EQ(UdUi_data.activeScreen, UI_SCREEN_SMALL_LPFK);
    }
    Resize(250, 375);
    Widget box = W("*UiSmModeForm"), toggles[2] = {W("*UiSmModeForm.Kinetrope"), W("*UiSmModeForm.LPFK")};
    auto width = [&] {
        Dimension w = 0;
        XtVaGetValues(box, XmNwidth, &w, nullptr);
        return static_cast<int>(w);
    };
    auto state = [&] {
        std::vector<std::string> out;
        for (Widget t : toggles)
            out.push_back(gui::Label(t) + " in " + FontTag(t));
        return out;
    };
    const std::vector<std::string> full = {"Kinetrope in UiTabFont", "LPFK in UiTabFont"},
                                   small = {"Kinetrope in UiSmallFont", "LPFK in UiSmallFont"};
    EXPECT_EQ(state(), full);
    const int fullWidth = width();

    // Through the 8-point stage and back: the reference for the way back
    // from the smallest stage.
    Resize(250, 220);
    EXPECT_EQ(state(), small);
    const int smallWidth = width();
    EXPECT_LT(smallWidth, fullWidth);
    const std::vector<char> shrunk = Pixels();
    if (c.side == 0 && !c.right)
        Shot("panel-small-shrunk");
    Resize(250, 375);
    EXPECT_EQ(state(), full);
    EXPECT_EQ(width(), fullWidth);
    const std::vector<char> grown = Pixels();

    // Stepping through 220 before 140 goes from the full stage to the small stage to the stage
    // with no text, as a user shrinking the window would.
    Resize(250, 220);
    Resize(250, 140);
    EXPECT_EQ(FontTag(toggles[0]), "");
    EXPECT_EQ(FontTag(toggles[1]), "");
    EXPECT_LT(width(), smallWidth);
    if (c.side == 0 && !c.right)
        Shot("panel-small-tiny");

    // Coming back from the smallest stage must reproduce the same width and identical pixels, byte
    // for byte, not just the same fonts.
    Resize(250, 220);
    EXPECT_EQ(state(), small);
    EXPECT_EQ(width(), smallWidth);
    EXPECT_TRUE(Pixels() == shrunk) << "the window does not look as it did at this size before";

    Resize(250, 375);
    EXPECT_EQ(state(), full);
    EXPECT_EQ(width(), fullWidth);
    EXPECT_TRUE(Pixels() == grown) << "the window does not look as it did at this size before";
}

INSTANTIATE_TEST_SUITE_P(Panels, ModeSwitchTexts,
                         ::testing::Values(SwitchCase{"DeviceLeft", 0, false}, SwitchCase{"DeviceRight", 0, true},
                                           SwitchCase{"LpfkLeft", 1, false}, SwitchCase{"LpfkRight", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeviceCase {
    const char* name;
    int type;
    const char* model;
    // Index of the first face shown grey; every face from it to 11 is grey, so 12 greys none and 2
    // greys all but faces 1 and 2.
    int firstGrey;
};

class MissingButtons : public PanelTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(MissingButtons, AreGreyAndStillAct)
{
    const DeviceCase& c = GetParam();
    UdDevInfo info{};
    info.type = c.type;
    snprintf(info.model, sizeof info.model, "%s", c.model);
    device = info;
    ASSERT_TRUE(Start());
    const std::vector<Widget> faces = Faces(shell);
    for (int i = 0; i < 12; i++) {
        // Grey faces swap to colors 4 and 3 while the others use 2 and 0; all of them stay
        // sensitive, so a press still acts.
        const bool grey = i >= c.firstGrey;
        EXPECT_EQ(Background(faces[i]), UdUi_data.colors[grey ? 4 : 2]) << i;
        EXPECT_EQ(Foreground(faces[i]), UdUi_data.colors[grey ? 3 : 0]) << i;
        EXPECT_TRUE(XtIsSensitive(faces[i])) << i;
        // The General screen faces of the large panel must match: grey ones in colors 4 and 3, the
        // rest in any background but 4.
        if (grey) {  // and so on the General screen
            EXPECT_EQ(Background(UiKtGen_Face(i)), UdUi_data.colors[4]) << i;
            EXPECT_EQ(Foreground(UiKtGen_Face(i)), UdUi_data.colors[3]) << i;
        } else {
            EXPECT_NE(Background(UiKtGen_Face(i)), UdUi_data.colors[4]) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MissingButtons,
                         ::testing::Values(DeviceCase{"K210A", UD_TYPE_K210, "Kinetrope K210A", 9},
                                           DeviceCase{"K210C", UD_TYPE_K210, "Kinetrope K210C", 8},
                                           DeviceCase{"K310", UD_TYPE_K310, "Kinetrope K310", 2},
                                           DeviceCase{"K520", UD_TYPE_K520, "Kinetrope K520 XTR", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, RightHandedPutsTheLetteredButtonsLeftAndCountsDown)
{
    ASSERT_TRUE(Start({"-right"}));
    const std::vector<Widget> faces = Faces(shell);
    // Under -right the lettered column sits left of the numbered one, and within each column the
    // numbers run from the bottom up.
    EXPECT_LT(RootX(W("*UiSmKtRight")), RootX(W("*UiSmKtLeft")));
    EXPECT_LT(RootY(faces[5]), RootY(faces[0]));    // 6 at the top, 1 at the bottom
    EXPECT_LT(RootY(faces[8]), RootY(faces[6]));    // 9 above 7
    EXPECT_LT(RootY(faces[11]), RootY(faces[9]));   // C above A
    EXPECT_LT(RootX(faces[6]), RootX(faces[0]));  // 7 to 9 left of 1 to 6
    Shot("panel-small-right");
}

TEST_F(PanelTest, TheLpfkSideIsShownButNotOffered)
{
    ASSERT_TRUE(Start());
    Widget lpfk = W("*UiSmModeForm.LPFK");
    EXPECT_TRUE(gui::Viewable(lpfk));
    // The LPFK toggle is visible but insensitive; clicking it leaves lpfkMode at 0, it stays
    // unset, and the device panel stays shown.
    EXPECT_FALSE(XtIsSensitive(lpfk));
    EXPECT_TRUE(gui::Set(W("*UiSmModeForm.Kinetrope")));
    Click(lpfk);
    EXPECT_EQ(shaping.lpfkMode, 0);
    EXPECT_FALSE(gui::Set(lpfk));
    EXPECT_TRUE(gui::Viewable(W("*UiSmKtForm")));
}

}  // namespace
