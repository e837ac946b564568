// SPDX-License-Identifier: MIT
// The panel's dialogs and its configuration management as a person uses
// them: the application pulldown, Reload, Restore Defaults and Save with
// their questions, and the Remove User Configurations screen.
#include "panel_fixture.h"

#include <Xm/List.h>
#include <Xm/MessageB.h>

#include <filesystem>
#include <regex>

#include "uidebug.h"
#include "uikt.h"
#include "configlist.h"

namespace fs = std::filesystem;
using namespace qrvtest;

namespace {

class Dialogs : public PanelTest {
protected:
    // Starts with the named configuration current and the large panel open.
    void Open(const std::string& current, std::vector<std::string> options = {})
    {
        // The name goes into home/.qrvrc before Start, so the panel comes up with that
        // configuration current; More then opens the large panel.
        WriteFile(home / ".qrvrc", current);
        ASSERT_TRUE(Start(options));
        More();
    }
    Widget Button(const char* name, const char* label) { return Labelled(name, label); }
    // Yes and No press OK and Cancel of the confirmation box; Ok dismisses the error box.
    void Yes() { Click(XmMessageBoxGetChild(W("*UiConfirmDialog"), XmDIALOG_OK_BUTTON)); }
    void No() { Click(XmMessageBoxGetChild(W("*UiConfirmDialog"), XmDIALOG_CANCEL_BUTTON)); }
    void Ok() { Click(XmMessageBoxGetChild(W("*UiErrorDialog"), XmDIALOG_OK_BUTTON)); }
    // Position of a configuration in configList, or -1 when it is not listed, as after its file is
    // removed.
    int Index(const std::string& name)
    {
        for (int i = 0; i < configList.numFiles; i++)
            if (name == configList.names[i])
                return i;
        return -1;
    }
    std::string Pulldown() { return gui::OptionShown(UiKtAppMenu()); }
    std::vector<std::string> UserFiles() { return FileNames(UserDir()); }
};

TEST_F(Dialogs, SaveTakesTheTypedNameAndTheListShowsIt)
{
    Open("Application Buttons");
    Click(Button("UiKtApply", "Save"));
    Widget field = W("*UiSaveNameText");
    ASSERT_TRUE(Until([&] { return gui::Viewable(field); }));
    EXPECT_EQ(gui::Text(field), "Application Buttons");  // the current name is offered
    Click("*UiSaveCancelButton");
    EXPECT_FALSE(XtIsManaged(W("*UiSaveDialog")));
    EXPECT_TRUE(UserFiles().empty());

    SaveAs("Test 1", true);
    EXPECT_FALSE(XtIsManaged(W("*UiSaveDialog")));
    ASSERT_EQ(UserFiles().size(), 1u);
    // The file name is the configuration name with the space turned into an underscore, followed
    // by digits.
    EXPECT_TRUE(std::regex_match(UserFiles()[0], std::regex("Test_1[0-9]+")));
    EXPECT_EQ(Rc(), "Test 1");
    EXPECT_EQ(Pulldown(), "Test 1");
    // A successful save clears the modified flag.
    EXPECT_EQ(shaping.configModified, 0);
}

TEST_F(Dialogs, SavingUnderAListedNameAsksBeforeOverwriting)
{
    Open("Any Application");
    SaveAs("Mine");
    const std::string path = UserDir() + "/" + UserFiles().at(0);
    // Changed after the first save, so a second save that goes through writes different contents;
    // `before` still holds the first save's file.
    shaping.config.currentSens[shaping.deviceClass][6] = 4;  // something to tell the files apart
    const std::string before = ReadFile(path);

    SaveAs("Mine");
    // Reason 114 is the overwrite question; No leaves the file as it was and returns to the save
    // dialog, while OK followed by Yes rewrites the same single file.
    EXPECT_EQ(UdUi_data.confirmReason, 114);
    EXPECT_EQ(Shown("UiConfirmDialog"),
              "There is already a file with this configuration name.  Do you wish \nto overwrite this file?");
    No();
    // The save dialog comes back with the current name.
    EXPECT_TRUE(Until([&] { return gui::Viewable(W("*UiSaveNameText")); }));
    EXPECT_EQ(gui::Text(W("*UiSaveNameText")), "Mine");
    EXPECT_EQ(ReadFile(path), before);

    Click("*UiSaveOKButton");
    Yes();
    EXPECT_EQ(UserFiles().size(), 1u);
    EXPECT_NE(ReadFile(path), before);
}

TEST_F(Dialogs, UnusableNamesAreRefused)
{
    Open("Any Application");
    // A name of blanks only is refused and the save dialog closes.
    SaveAs("   ");
    EXPECT_EQ(Shown("UiErrorDialog"), "Illegal configuration name.");
    Ok();
    EXPECT_FALSE(XtIsManaged(W("*UiSaveDialog")));

    // Twenty-five characters, one over the limit of 24: after Ok the typed text is still in the
    // field, and one BackSpace brings it to 24, which saves.
    SaveAs("Twenty five characters xx");
    EXPECT_EQ(UdUi_data.messageReason, 119);
    Picture("panel-message");
    EXPECT_EQ(Shown("UiErrorDialog"),
              "Configuration name longer than 24 characters.  Please chose another name.");
    Ok();  // and the name can be mended
    EXPECT_TRUE(Until([&] { return gui::Viewable(W("*UiSaveNameText")); }));
    EXPECT_EQ(gui::Text(W("*UiSaveNameText")), "Twenty five characters xx");
    gui::Key(app, UdUi_data.display, "BackSpace");
    Click("*UiSaveOKButton");
    EXPECT_EQ(Rc(), "Twenty five characters x");
    EXPECT_EQ(UserFiles().size(), 1u);
}

TEST_F(Dialogs, AFailedSaveIsReportedAndLogged)
{
    Open("Any Application", {"-debug"});
    SaveAs("Kept");
    const std::string path = UserDir() + "/" + UserFiles().at(0);
    const std::string before = ReadFile(path);
    shaping.config.currentSens[shaping.deviceClass][6] = 8;

    {
        // The size limit holds only inside this block; the failed write leaves the earlier file
        // intact, and with -debug the debug text names the path that was not saved.
        FileSizeLimit small(64);  // the writer fails part way
        SaveAs("Kept");
        Yes();
    }

    EXPECT_EQ(Shown("UiErrorDialog"), "Unable to save configuration.");
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_NE(gui::Text(UiDebugText()).find("Didn't save file " + path), std::string::npos);
}

TEST_F(Dialogs, ChoosingAnotherConfigurationAfterAnEditAsksFirst)
{
    Open("Any Application");
    // Without edits the choice acts at once.
    Choose(Index("Application Buttons"));
    EXPECT_STREQ(shaping.config.appName, "Application Buttons");
    EXPECT_EQ(Rc(), "Application Buttons");
    EXPECT_EQ(Pulldown(), "Application Buttons");

    // Restore Defaults counts as an edit and sets configModified, so the next choice asks first
    // (reason 105).
    Click(Button("UiKtApply", "Restore Defaults"));  // an edit
    ASSERT_EQ(shaping.configModified, 1);
    Choose(Index("Any Application"));
    EXPECT_EQ(UdUi_data.confirmReason, 105);
    EXPECT_EQ(Shown("UiConfirmDialog"), UdUi_data.strings[105]);
    Picture("panel-confirm");
    // No puts the pulldown back on the configuration in force and keeps the edit pending; Yes
    // loads the chosen one and clears the flag.
    No();
    EXPECT_EQ(Pulldown(), "Application Buttons");  // back to the configuration in force
    EXPECT_STREQ(shaping.config.appName, "Application Buttons");
    EXPECT_EQ(shaping.configModified, 1);

    Choose(Index("Any Application"));
    Yes();
    EXPECT_STREQ(shaping.config.appName, "Any Application");
    EXPECT_EQ(Rc(), "Any Application");
    EXPECT_EQ(shaping.configModified, 0);
}

TEST_F(Dialogs, ReloadAndRestoreDefaultsAskOnlyAfterEdits)
{
    Open("Application Buttons");
    Widget restore = Button("UiKtApply", "Restore Defaults");
    // Without edits, Restore Defaults acts without asking; the second press, now after an edit,
    // asks with reason 106.
    Click(restore);
    EXPECT_EQ(Shown("UiConfirmDialog"), "");
    EXPECT_EQ(shaping.configModified, 1);

    Click(restore);
    EXPECT_EQ(UdUi_data.confirmReason, 106);
    EXPECT_EQ(Shown("UiConfirmDialog"), UdUi_data.strings[106]);
    No();
    EXPECT_EQ(shaping.configModified, 1);

    // Reload asks with reason 105 because of the pending edit; after Yes the file is read again
    // and the flag cleared, so the next Reload acts at once.
    Click("*UiKtCancel");  // Reload
    EXPECT_EQ(UdUi_data.confirmReason, 105);
    Yes();
    EXPECT_EQ(shaping.configModified, 0);
    EXPECT_STREQ(shaping.config.appName, "Application Buttons");

    Click("*UiKtCancel");  // nothing to lose: at once
    EXPECT_EQ(Shown("UiConfirmDialog"), "");
}

TEST_F(Dialogs, RemovingConfigurationsAndTheOneInUse)
{
    fs::create_directories(UserDir());
    // Two user copies of buttons.rc under the names "Mine A" and "Mine B", with "Mine B" made
    // current.
    WriteRenamed(std::string(QRV_SHIPPED_RC) + "/buttons.rc", UserDir() + "/a.rc", "Mine A");
    WriteRenamed(std::string(QRV_SHIPPED_RC) + "/buttons.rc", UserDir() + "/b.rc", "Mine B");
    Open("Mine B");
    Click(UiKtTab(UI_SCREEN_RMCONFIG));
    Widget list = W("*UiKtCustList");
    std::vector<std::string> items = gui::Items(list);
    // Sorted because the test does not rely on the order the list shows.
    std::sort(items.begin(), items.end());
    ASSERT_EQ(items, (std::vector<std::string>{"Mine A", "Mine B"}));

    // Delete without a selection does nothing.
    Click("*Delete");
    EXPECT_EQ(UserFiles().size(), 2u);

    // Motif list positions count from 1; the position is looked up each time because a deletion
    // shifts the items.
    const auto positionOf = [&](const std::string& name) {
        const auto all = gui::Items(list);
        return static_cast<int>(std::find(all.begin(), all.end(), name) - all.begin()) + 1;
    };
    Pick(list, positionOf("Mine A"));
    Click("*Delete");
    EXPECT_EQ(UserFiles(), std::vector<std::string>{"b.rc"});
    EXPECT_EQ(gui::Items(list), std::vector<std::string>{"Mine B"});
    Pick(list, positionOf("Mine B"));
    Picture("panel-remove", 880, 650);
    // Picking a selected item again clears the selection, so the next pick selects it anew.
    Pick(list, positionOf("Mine B"));  // and unselected again
    // Removing a configuration that is not in use leaves the current one in place.
    EXPECT_EQ(Index("Mine A"), -1);
    EXPECT_STREQ(shaping.config.appName, "Mine B");
    EXPECT_EQ(Pulldown(), "Mine B");

    Pick(list, positionOf("Mine B"));
    Click("*Delete");
    EXPECT_TRUE(UserFiles().empty());
    EXPECT_TRUE(gui::Items(list).empty());
    // Deleting the configuration in use falls back to "Any Application" in the configuration, the
    // .qrvrc file and the pulldown.
    EXPECT_STREQ(shaping.config.appName, "Any Application");
    EXPECT_EQ(Rc(), "Any Application");
    EXPECT_EQ(Pulldown(), "Any Application");
}

}  // namespace
