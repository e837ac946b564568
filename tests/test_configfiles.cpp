// SPDX-License-Identifier: MIT
// The configurations offered to the user, in process and without a window
// or a panel: the list from the two directories, the current name, loading,
// converting, saving and removing, with the files they leave on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <sys/stat.h>

#include "config_fixture.h"
#include "configdefault.h"
#include "configmodel.h"
#include "uihooks.h"

namespace fs = std::filesystem;
using namespace qrvtest;
using namespace configtest;

namespace {

// The third argument of UiKt_GetConfigFiles chooses what is listed, as the checks below show. With
// 0 both directories are listed, and a user file whose APPLICATION_NAME matches a shipped one
// replaces that entry. With 2 only the two user files are listed. With 1 only the two shipped
// files are listed.
TEST_F(ConfigFiles, AUserFileTakesThePlaceOfTheShippedOneWithItsName)
{
    const std::string mine = UserCopy("mine.rc", "Application Buttons");
    UserCopy("other.rc", "Other");
    // Neither this text file nor the version 4.0 file below reaches the list, so numUserFiles
    // counts only mine.rc and other.rc.
    User("notes.txt", "not a configuration\n");
    User("old4.rc", "[VERSION]\nVERSION = 4.0\n[IDENTIFICATION]\nAPPLICATION_NAME = \"Four\"\n");

    UiKt_GetConfigFiles(&configList, home.path().c_str(), 0);
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Any Application", "Application Buttons", "Other"}));
    // The entry keeps the user copy's path, so loading "Application Buttons" reads the user's
    // file, not the shipped one.
    EXPECT_EQ(configList.paths[Index("Application Buttons")], mine);
    EXPECT_EQ(configList.numUserFiles, 2);  // usable files, counted before the shadowing

    UiKt_GetConfigFiles(&configList, home.path().c_str(), 2);
    names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Application Buttons", "Other"}));
    UiKt_GetConfigFiles(&configList, home.path().c_str(), 1);
    EXPECT_EQ(configList.numUserFiles, 0);
    EXPECT_EQ(configList.numFiles, 2);
}

TEST_F(ConfigFiles, MissingDirectoriesAreLoggedAndCountAsEmpty)
{
    // With the shipped directory removed, both directory lookups fail. The call returns -1 with an
    // empty list and logs one line for each directory, and both lines use the words "system
    // directory".
    fs::remove_all(SystemDir());
    EXPECT_EQ(UiKt_GetConfigFiles(&configList, home.path().c_str(), 0), -1);
    EXPECT_EQ(configList.numFiles, 0);
    const std::string all = ::testing::PrintToString(logged);
    EXPECT_NE(all.find("UdUi: system directory " + SystemDir() + " not found"), std::string::npos) << all;
    EXPECT_NE(all.find("UdUi: system directory " + UserDir() + " not found"), std::string::npos) << all;
}

TEST_F(ConfigFiles, TheCurrentConfigurationIsFoundByTheRememberedName)
{
    struct Case {
        const char* name;
        const char* userRc;    // null: no ~/.qrvrc
        const char* systemRc;  // null: no /etc/Qorvane/.qrvrc
        const char* current;   // the entry the list points at
    };
    // ~/.qrvrc wins over the system .qrvrc, which is read only when the user has none. A
    // remembered name that no entry has gives index 0, and with neither file the current entry is
    // "Any Application".
    const Case cases[] = {
        {"none", nullptr, nullptr, "Any Application"},
        {"user", "Application Buttons", "Any Application", "Application Buttons"},
        {"system fallback", nullptr, "Application Buttons", "Application Buttons"},
        {"gone", "Removed Long Ago", nullptr, nullptr},  // entry 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with neither file, so the previous case's name cannot decide the
        // result.
        fs::remove(home / ".qrvrc");
        fs::remove(root / "etc/Qorvane/.qrvrc");
        if (c.userRc)
            WriteFile(home / ".qrvrc", c.userRc);
        if (c.systemRc)
            WriteFile(root / "etc/Qorvane/.qrvrc", c.systemRc);
        const int index = UiKt_GetConfigFiles(&configList, home.path().c_str(), 0);
        // The return value of UiKt_GetConfigFiles is the index of the entry currently in force.
        EXPECT_EQ(index, c.current ? Index(c.current) : 0);
    }
}

TEST_F(ConfigFiles, ANameGivenWithCfIsTriedAsAPath)
{
    TempDir elsewhere;
    const std::string path = elsewhere / "mine.rc";
    WriteFile(path, ReadFile(TestConfig("apps.rc")));
    // A -cf path outside both directories becomes an entry of its own, with the file's path and
    // the name written inside the file.
    ShapingApplyCommandArgs(("kinetroped -cf " + path + " ").c_str());
    const int index = UiKt_GetConfigFiles(&configList, home.path().c_str(), 0);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(configList.names[index], "Test Apps");
    EXPECT_EQ(configList.paths[index], path);

    ShapingApplyCommandArgs("kinetroped -cf /no/such/file ");
    UiKt_GetConfigFiles(&configList, home.path().c_str(), 0);
    EXPECT_STREQ(C().appName, "");  // forgotten: the remembered name decides
}

// With 1 as the second argument, every byte that is not a letter or digit becomes an underscore.
// "Caf\xc3\xa9 9" is traced as Caf, then two underscores for the two bytes of é, one for the
// space, then 9, giving "Caf___9". With 0, the current time in seconds is appended.
TEST_F(ConfigFiles, FileNamesKeepLettersAndDigitsAndMayCarryTheTime)
{
    EXPECT_EQ(MungeName("My App!", 1), "My_App_");
    EXPECT_EQ(MungeName("../etc/x", 1), "___etc_x");
    EXPECT_EQ(MungeName("Caf\xc3\xa9 9", 1), "Caf___9");
    // Reading the clock on both sides bounds the stamp even when the call crosses a second
    // boundary.
    const time_t before = time(nullptr);
    const std::string stamped = MungeName("Test 1", 0);
    const time_t after = time(nullptr);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(stamped, m, std::regex("Test_1([0-9]+)")));
    EXPECT_GE(std::stoll(m[1]), before);
    EXPECT_LE(std::stoll(m[1]), after);
}

TEST_F(ConfigFiles, SavingANewNameMakesAFileOfTheUsersAndRemembersIt)
{
    WriteFile(home / ".qrvrc", "Application Buttons");
    ConfigLoadStartup();
    shaping.configModified = 1;
    shaping.config.currentHighPassMask = 0x0F9;  // translations only, dominant axis on
    const time_t before = time(nullptr);
    // Saving under a new name writes a new file into a user directory created with mode 0755. It
    // writes the name to ~/.qrvrc, clears configModified and adds the entry to the list, while the
    // shipped files stay byte for byte.
    ConfigSave("Test 1", 0);

    const std::vector<std::string> files = UserFiles();
    ASSERT_EQ(files.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(files[0], m, std::regex("Test_1([0-9]+)")));
    EXPECT_GE(std::stoll(m[1]), before);
    struct stat st;
    ASSERT_EQ(stat(UserDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    const std::string saved = UserDir() + "/" + files[0];
    EXPECT_EQ(AppNameIn(saved), "Test 1");
    TlConfig back{};
    ASSERT_EQ(TlReadConfigFile(&back, saved.c_str()), TL_OK);
    EXPECT_EQ(back.highPassMask[3], 0x0F9);  // the mask in force, as HPFM_BEG_USER
    EXPECT_EQ(back.appNumberMajor, 9);
    EXPECT_EQ(back.appNumberMinor, 2);
    TlFreeConfigStructure(&back);

    EXPECT_EQ(ReadFile(home / ".qrvrc"), "Test 1");
    EXPECT_EQ(shaping.configModified, 0);
    EXPECT_STREQ(C().appName, "Test 1");
    EXPECT_GE(Index("Test 1"), 0);
    EXPECT_EQ(ReadFile(SystemDir() + "/buttons.rc"), ReadFile(std::string(QRV_SHIPPED_RC) + "/buttons.rc"));
}

TEST_F(ConfigFiles, AListedNameIsOverwrittenOnlyWhenTheUserSaysSo)
{
    ConfigLoadStartup();
    ConfigSave("Test 1", 0);
    const std::string path = UserDir() + "/" + UserFiles().at(0);
    const std::string first = ReadFile(path);

    shaping.config.currentSens[TL_DEVICE_K520XTR][6] = 4;
    // With the last argument 0, a name already listed is not written: ConfigSave returns question
    // 114 and the file on disk is unchanged.
    EXPECT_EQ(ConfigSave("Test 1", 0).question, 114);
    EXPECT_EQ(ReadFile(path), first);

    // With 1, the same file is overwritten in place and no second file is created.
    ConfigSave("Test 1", 1);
    EXPECT_EQ(UserFiles().size(), 1u);  // the same file, written again
    EXPECT_NE(ReadFile(path), first);
}

TEST_F(ConfigFiles, TwentyUserConfigurationsAreTheMost)
{
    for (int i = 0; i < UI_MAX_USER_FILES; i++)
        UserCopy("c" + std::to_string(i), "Mine " + std::to_string(i));
    ConfigLoadStartup();
    // Once UI_MAX_USER_FILES user files exist, a new name is refused with message 120 and nothing
    // is written.
    EXPECT_EQ(ConfigSave("One Too Many", 0).message, 120);
    EXPECT_EQ(UserFiles().size(), 20u);

    // Replacing a listed user configuration adds no file, so it succeeds at the limit and rewrites
    // c3 under its existing file name.
    EXPECT_EQ(ConfigSave("Mine 3", 1).message, 0);
    EXPECT_EQ(AppNameIn(UserDir() + "/c3"), "Mine 3");
    EXPECT_EQ(ReadFile(home / ".qrvrc"), "Mine 3");
}

TEST_F(ConfigFiles, SavingUnderAShippedNameMakesTheUsersOwnCopy)
{
    WriteFile(home / ".qrvrc", "Application Buttons");
    ConfigLoadStartup();
    const std::string shipped = ReadFile(SystemDir() + "/buttons.rc");
    // The shipped file is never written. The save creates a user file that takes over the shipped
    // entry's place in the list.
    ConfigSave("Application Buttons", 1);
    EXPECT_EQ(ReadFile(SystemDir() + "/buttons.rc"), shipped);
    ASSERT_EQ(UserFiles().size(), 1u);
    const int i = Index("Application Buttons");
    ASSERT_GE(i, 0);
    EXPECT_EQ(configList.paths[i], UserDir() + "/" + UserFiles()[0]);
}

TEST_F(ConfigFiles, ASaveThatFailsChangesNothingAndSaysSo)
{
    ConfigLoadStartup();
    ConfigSave("Kept", 0);
    const std::string path = UserDir() + "/" + UserFiles().at(0);
    const std::string before = ReadFile(path);
    shaping.config.currentSens[TL_DEVICE_K520XTR][6] = 8;
    shaping.configModified = 1;

    ConfigResult r;
    {
        // The limit is scoped to this block, so it is lifted again before the file is read back
        // below.
        FileSizeLimit small(64);  // the writer fails part way
        r = ConfigSave("Kept", 1);
    }

    EXPECT_EQ(r.message, 118);
    EXPECT_EQ(ReadFile(path), before);
    // configModified stays set, so the unsaved changes are still reported as unsaved.
    EXPECT_EQ(shaping.configModified, 1);
    EXPECT_EQ(UserFiles().size(), 1u);  // no half-written file beside it
}

TEST_F(ConfigFiles, SavingFailsWithoutAPlaceForTheFile)
{
    struct Case {
        const char* name;
        std::function<void(ConfigFiles&)> spoil;
        int message;
    };
    const Case cases[] = {
        // The user directory cannot be made: a file has its name.
        {"no directory", [](ConfigFiles& t) { WriteFile(t.UserDir(), "x"); }, 115},
        // The built-in default was never read from a file: the writer refuses it.
        {"built-in default", [](ConfigFiles& t) { fs::remove_all(t.SystemDir()); }, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a user directory, so files left by the previous case cannot
        // satisfy the save.
        fs::remove_all(UserDir());
        c.spoil(*this);
        ConfigLoadStartup();
        const std::string name = C().appName;
        EXPECT_EQ(ConfigSave("Never Saved", 0).message, c.message);
        EXPECT_EQ(C().appName, name);  // the configuration in force keeps its name
        // A failed save leaves the name in force unchanged and writes no ~/.qrvrc.
        EXPECT_FALSE(Exists(home / ".qrvrc"));
    }
}

TEST_F(ConfigFiles, WhenQrvrcCannotBeWrittenTheNameStaysInTheRecord)
{
    fs::create_directories(home / ".qrvrc");  // a directory where the file should be
    ConfigLoadStartup();
    // Only writing ~/.qrvrc fails here, with message 117. The configuration in force and the list
    // already carry the new name.
    EXPECT_EQ(ConfigSave("Test 2", 0).message, 117);
    EXPECT_STREQ(C().appName, "Test 2");
    ASSERT_GE(Index("Test 2"), 0);
}

TEST_F(ConfigFiles, LoadingAppliesTheConfigurationsOwnOptionsFromTheDefaults)
{
    UserConfig(TestConfig("full.rc"));
    // -nobeep given at startup clears beepEnabled.
    ShapingApplyCommandArgs("kinetroped -nobeep ");
    ASSERT_EQ(shaping.beepEnabled, 0);
    ConfigLoadStartup();
    const int full = Index("Sample, \"Full\" [App]");
    const int plain = Index("Any Application");
    ASSERT_GE(full, 0);

    // Changing configuration resets options to their defaults and applies only that
    // configuration's own COMMAND_LINE, so the startup -nobeep is lost.
    ConfigChange(plain);
    EXPECT_EQ(shaping.beepEnabled, 1);  // the daemon's own -nobeep is not applied again
    EXPECT_EQ(ReadFile(home / ".qrvrc"), "Any Application");
    EXPECT_STREQ(C().appName, "Any Application");

    ConfigChange(full);
    EXPECT_EQ(shaping.beepEnabled, 0);  // its COMMAND_LINE says -nobeep
    EXPECT_EQ(shaping.configModified, 0);
    // A load puts highPassMask[3] in force, the same slot that a save writes the current mask to.
    EXPECT_EQ(C().currentHighPassMask, C().highPassMask[3]);
}

TEST_F(ConfigFiles, AnUnreadableChoiceGivesWayToTheFirstEntryThenToTheBuiltInDefault)
{
    const std::string broken = UserCopy("broken.rc", "Broken");
    ConfigLoadStartup();
    const int index = Index("Broken");
    // The file is spoiled after the list was built, so the entry still exists when ConfigChange
    // tries to read it.
    WriteFile(broken, "[VERSION]\nVERSION = 5.1\n");  // no longer readable
    // An unreadable choice returns message 121 and falls back to entry 0, whose name is also
    // written to ~/.qrvrc.
    EXPECT_EQ(ConfigChange(index).message, 121);
    EXPECT_STREQ(C().appName, configList.names[0]);
    EXPECT_EQ(ReadFile(home / ".qrvrc"), configList.names[0]);

    // With every shipped file unreadable as well, the list collapses to the single built-in
    // default, which has no path.
    for (const auto& e : fs::directory_iterator(SystemDir()))
        WriteFile(e.path(), "garbage\n");
    ConfigChange(0);
    EXPECT_EQ(configList.numFiles, 1);
    EXPECT_EQ(configList.paths[0], nullptr);
    EXPECT_STREQ(C().appName, "Any Application");
    EXPECT_NE(::testing::PrintToString(logged).find("UdUi: Could not read any config files, using default"),
              std::string::npos);
}

TEST_F(ConfigFiles, TheAttachedDeviceGetsMapsFromTheFirstSectionTheFileHas)
{
    User("k210.rc", kOld50);
    // The attached K310 has no section in the file. It gets its maps from the K210 section the
    // file has, and button 3 is left undefined.
    shaping.deviceClass = TL_DEVICE_K310;
    ConfigLoadStartup();
    ConfigChange(Index("Fifty"));
    const TlConfig& c = C();
    EXPECT_EQ(c.devicePresent[TL_DEVICE_K310], 1);
    EXPECT_EQ(c.buttonUser[TL_DEVICE_K310][0].type, TL_TYPE_NUMBER);
    EXPECT_EQ(c.buttonUser[TL_DEVICE_K310][0].index, c.buttonUser[TL_DEVICE_K210][0].index);
    EXPECT_EQ(c.buttonUser[TL_DEVICE_K310][2].type, TL_TYPE_UNDEFINED);

    // Saving writes a [K310] section for the device that is now present.
    ConfigSave("Fifty", 1);
    const std::string saved = ReadFile(UserDir() + "/k210.rc");
    EXPECT_NE(saved.find("[K310]"), std::string::npos);
}

TEST_F(ConfigFiles, AFormat50FileGainsShiftMenuToggleAndTheShiftedLayer)
{
    User("old.rc", kOld50);
    shaping.deviceClass = TL_DEVICE_K210;
    ConfigLoadStartup();
    ConfigChange(Index("Fifty"));
    const TlConfig& c = C();
    EXPECT_EQ(c.currentHighPassMask & 0x7F8, 0x7F8);  // an axis was off: all on
    // Buttons are counted from 1 here. The lambda returns the function number a button is mapped
    // to, or -1 when the button has no number map.
    auto numberOn = [&](int button) {
        const TlButtonMap& b = c.buttonUser[TL_DEVICE_K210][button - 1];
        return b.type == TL_TYPE_NUMBER ? c.buttonNumbers[b.index].number : -1;
    };
    EXPECT_EQ(numberOn(11), 28);
    EXPECT_EQ(numberOn(12), 12);
    // The existing menu toggle is reused and relabelled, not added again.
    EXPECT_EQ(c.buttonUser[TL_DEVICE_K210][11].index, 1);
    EXPECT_STREQ(c.buttonNumbers[1].label, "Menu Toggle");
    EXPECT_EQ(numberOn(1), 1);  // what the file mapped stays
    // Buttons 13 to 24 form the shifted layer, and every one of them receives a number map.
    for (int b = 13; b <= 24; b++)
        EXPECT_NE(numberOn(b), -1) << b;
    EXPECT_EQ(numberOn(13), 21);  // TX Only
    EXPECT_EQ(numberOn(23), 28);  // shift again on B*
    EXPECT_EQ(shaping.shiftState, ShiftState::Off);

    // A second conversion finds the shift function and adds nothing.
    const int functions = c.numButtonNumbers;
    // Running the conversion again finds the function already present, so the function count is
    // unchanged.
    UiKtUpdateConfig(&shaping.config);
    EXPECT_EQ(c.numButtonNumbers, functions);
}

TEST_F(ConfigFiles, OnlyFilesDirectlyInTheUserDirectoryAreRemoved)
{
    const std::string mine = UserCopy("mine.rc", "Mine");
    const std::string victim = home / "victim";
    WriteFile(victim, "keep me");
    fs::create_symlink(victim, UserDir() + "/link.rc");

    // A path that leaves the user directory through "..", a file elsewhere, and the directory
    // itself are all refused with -1.
    EXPECT_EQ(UiKtRemoveUserFile((UserDir() + "/../victim").c_str()), -1);
    EXPECT_EQ(UiKtRemoveUserFile(victim.c_str()), -1);
    EXPECT_EQ(UiKtRemoveUserFile((UserDir() + "/..").c_str()), -1);
    EXPECT_EQ(UiKtRemoveUserFile((UserDir() + "/link.rc").c_str()), 0);  // the link, not what it names
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_EQ(UiKtRemoveUserFile(mine.c_str()), 0);
    EXPECT_FALSE(Exists(mine));
}

}  // namespace
