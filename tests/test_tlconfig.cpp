// SPDX-License-Identifier: MIT
// The configuration record: reading every key of the sample files, the
// checks and defaults, writing back, and saving without losing the old file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "tlconfig.h"
#include "tltoken.h"
#include "tlwrite.h"

using namespace qrvtest;

namespace {

// Directory of the sample configuration files these tests read.
const std::string kConfigs = QRV_TEST_CONFIGS;

// Owns one record per test: it is initialised on construction and released on destruction, so its
// allocations are freed even when an assertion returns early.
struct Config {
    TlConfig c;
    Config() { TlInitConfigStructure(&c); }
    ~Config() { TlFreeConfigStructure(&c); }
    // Returns the reader's result code; the record keeps whatever the read left in it.
    int Read(const std::string& path) { return TlReadConfigFile(&c, path.c_str()); }
    TlConfig* operator->() { return &c; }
};

// The written text without the lines that carry the time of writing.
std::string Text(TlConfig* c)
{
    // TlConfigText renders the record as the writer would. The writer's notice line and its
    // creation line are dropped, so texts made at different times compare equal.
    std::string text;
    EXPECT_EQ(TlConfigText(c, text), TL_OK);
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // Each kept line includes its newline, so the result is the written text minus those two
        // lines.
        std::string line = text.substr(at, end - at + 1);
        if (line.find("Dorvell, (C)") == std::string::npos && line.find("created by TlWriteConfigFile") == std::string::npos)
            out += line;
        at = end + 1;
    }
    return out;
}

std::string WithVersion(const std::string& version, const std::string& rest = "")
{
    // A minimal header with the given VERSION, the application and file revision numbers, and the
    // identification keys the reader requires; rest follows it.
    return "[VERSION]\nVERSION = " + version +
           "\nAPPLICATION_NUMBER = 1.0\nFILE_REVISION_NUMBER = 5.1\n[IDENTIFICATION]\nAPPLICATION_NAME = \"A\"\n"
           "OWNER = USER\nPLATFORM = XWINDOWS\n" + rest;
}

TEST(TlConfig, ReadsTheFullSample)
{
    Config cfg;
    ASSERT_EQ(cfg.Read(kConfigs + "/full.rc"), TL_OK);
    TlConfig& c = cfg.c;
    EXPECT_EQ(c.versionMajor, 5);
    EXPECT_EQ(c.appNumberMajor, 3);
    EXPECT_EQ(c.appNumberMinor, 2);
    // Quotes, a comma and brackets inside a quoted value are kept as text.
    EXPECT_STREQ(c.appName, "Sample, \"Full\" [App]");
    EXPECT_EQ(c.owner, TL_OWNER_USER);
    EXPECT_EQ(c.platform, TL_PLATFORM_XWINDOWS);
    EXPECT_EQ(c.level, TL_LEVEL_INTERMEDIATE);
    EXPECT_EQ(c.orientation, TL_ORIENTATION_VERTICAL);
    EXPECT_STREQ(c.driverType, "Qorvane X");
    EXPECT_EQ(c.hideFile, 1);
    ASSERT_EQ(c.numCopyFiles, 3);
    EXPECT_STREQ(c.copyFiles[2], "c {x}.rc");
    EXPECT_STREQ(c.commandLine, "-nobeep -left");
    ASSERT_EQ(c.numCustom, 2);
    EXPECT_STREQ(c.custom[1].items[1], "Tool, one");
    EXPECT_STREQ(c.custom[1].items[2], "x\\y");
    EXPECT_EQ(c.showInstructions, TL_TRUE);
    EXPECT_EQ(c.numInstructions, 2);
    EXPECT_STREQ(c.motionLabelNeg[5], "Roll -");
    EXPECT_FLOAT_EQ(c.appMin[2], -3.5f);
    EXPECT_EQ(c.highPassMask[4], 0x1F9);
    // The current high-pass mask is the one the level selects, here entry 4 of the table.
    EXPECT_EQ(c.currentHighPassMask, 0x1F9) << "the intermediate user mask";
    EXPECT_EQ(c.bitFieldUser, 0x800000C1u);
    ASSERT_EQ(c.numButtonMasks, 2);
    EXPECT_EQ(c.buttonMasks[1].mask, 0xABCDEF01u);
    EXPECT_STREQ(c.buttonMasks[1].label, "High, mask");
    EXPECT_EQ(c.buttonNumbers[1].number, 28);
    EXPECT_STREQ(c.buttonCharacters[0].keys, "<Control_L>z");
    // Intermediate level and vertical orientation choose the current tables for every device:
    // currentSens points at the intermediate user sensitivities and currentAxisMap at the vertical
    // user map.
    for (int d = 0; d < TL_NUM_DEVICES; d++) {
        EXPECT_EQ(c.devicePresent[d], 1);
        EXPECT_EQ(c.currentSens[d], c.sensIntUser[d]);
        EXPECT_EQ(c.currentAxisMap[d], &c.axisMapVrtUser[d]);
        EXPECT_EQ(c.samplingFrequency[d], 14 + d);
    }
    const TlMotionMap& m = c.motionMapNegUser[2][0];
    EXPECT_EQ(m.type, TL_TYPE_CHARACTERS);
    EXPECT_EQ(m.index, 1);
    EXPECT_EQ(m.mode, TL_MODE_REPEAT_CONSTANT);
    EXPECT_FLOAT_EQ(m.rate, 2.5f);
    EXPECT_EQ(c.axisMapHrzUser[0].axis[3], 255);
    EXPECT_EQ(c.axisMapHrzUser[0].reversed[4], 1);
    EXPECT_FLOAT_EQ(c.nullRegionDflt[3][6].negMax, -0.75f);
    EXPECT_FLOAT_EQ(c.nullRegionDflt[3][6].negMin, -0.25f);
    EXPECT_EQ(c.controlPointsPresent[1][8], 1);
    EXPECT_FLOAT_EQ(c.controlPoints[1][8][2][3], 0.5f);
    EXPECT_FLOAT_EQ(c.controlPoints[1][0][1][6], 1.732051f);
    ASSERT_EQ(c.curves[3][2].numSegments, 2);
    EXPECT_FLOAT_EQ(c.curves[3][2].segments[1].slope, 1.5f);
    EXPECT_FLOAT_EQ(c.curves[3][2].segments[1].intercept, -0.5f);
}

TEST(TlConfig, RoundTrips)
{
    // Reading, writing, reading again and writing again must give the same text for all three
    // samples, so a pass through the writer loses or changes nothing.
    for (const char* name : {"full.rc", "version50.rc", "edges.rc"}) {
        TempDir dir;
        Config first;
        ASSERT_EQ(first.Read(kConfigs + "/" + name), TL_OK) << name;
        ASSERT_EQ(TlWriteConfigFile(&first.c, (dir / "a.rc").c_str()), TL_OK);
        Config second;
        ASSERT_EQ(second.Read(dir / "a.rc"), TL_OK) << name;
        EXPECT_EQ(Text(&first.c), Text(&second.c)) << name;
        ASSERT_EQ(TlWriteConfigFile(&second.c, (dir / "b.rc").c_str()), TL_OK);
        EXPECT_EQ(Text(&second.c), Text(&first.c));
        std::string a = ReadFile(dir / "a.rc"), b = ReadFile(dir / "b.rc");
        // The files are compared from [VERSION] on, since the lines before it carry the time of
        // writing.
        EXPECT_EQ(a.substr(a.find("[VERSION]")), b.substr(b.find("[VERSION]"))) << name;
    }
}

TEST(TlConfig, WrittenTextOfTheFullSample)
{
    // The sample was written by this writer: reading and writing it again
    // reproduces it apart from the time of writing.
    Config cfg;
    ASSERT_EQ(cfg.Read(kConfigs + "/full.rc"), TL_OK);
    std::string golden = ReadFile(kConfigs + "/full.rc");
    std::string text;
    ASSERT_EQ(TlConfigText(&cfg.c, text), TL_OK);
    // Compared from [VERSION] on, past the header that carries the time.
    EXPECT_EQ(text.substr(text.find("[VERSION]")), golden.substr(golden.find("[VERSION]")));
}

TEST(TlConfig, ResultCodes)
{
    TempDir dir;
    // Versions 5.0 and 5.1 are read, a newer minor or major version gives TL_NEW_FORMAT and an
    // older one TL_OLD_FORMAT. A 4.0 VERSION line without the section is still old, but 5.1
    // without the section, a missing APPLICATION_NUMBER or PLATFORM, an empty name or an unknown
    // owner is a bad key.
    struct Case {
        std::string text;
        int code;
    } cases[] = {
        {WithVersion("5.1"), TL_OK},
        {WithVersion("5.0"), TL_OK},
        {WithVersion("5.2"), TL_NEW_FORMAT},
        {WithVersion("6.0"), TL_NEW_FORMAT},
        {WithVersion("4.9"), TL_OLD_FORMAT},
        {"VERSION = 4.0\n[IDENTIFICATION]\nAPPLICATION_NAME = \"A\"\n", TL_OLD_FORMAT},
        {"VERSION = 5.1\n[IDENTIFICATION]\n", TL_BAD_KEY},
        {"[VERSION]\nVERSION = 5.1\nFILE_REVISION_NUMBER = 5.1\n", TL_BAD_KEY},
        {"[VERSION]\nVERSION = 5.1\nAPPLICATION_NUMBER = 1.0\nFILE_REVISION_NUMBER = 5.1\n[IDENTIFICATION]\n"
         "APPLICATION_NAME = \"\"\nOWNER = USER\nPLATFORM = DOS\n", TL_BAD_KEY},
        {"[VERSION]\nVERSION = 5.1\nAPPLICATION_NUMBER = 1.0\nFILE_REVISION_NUMBER = 5.1\n[IDENTIFICATION]\n"
         "APPLICATION_NAME = \"A\"\nOWNER = NOBODY\nPLATFORM = DOS\n", TL_BAD_KEY},
        {"[VERSION]\nVERSION = 5.1\nAPPLICATION_NUMBER = 1.0\nFILE_REVISION_NUMBER = 5.1\n[IDENTIFICATION]\n"
         "APPLICATION_NAME = \"A\"\nOWNER = USER\n", TL_BAD_KEY},
    };
    Config defaults;
    std::string defaultText;
    // The writer refuses a record below version 5, so the default record gets version 5 before its
    // text is taken.
    defaults->versionMajor = 5;
    defaultText = Text(&defaults.c);
    for (const Case& c : cases) {
        // Every case carries a [K210] section and a button number list; had a failed read kept
        // them, they would show in the text compared below.
        WriteFile(dir / "f.rc", c.text + "[K210]\nSAMPLING_FREQUENCY = 3\n[TUNING]\nBUTTON_NUMBERS = { { A, \"a\", 1 } }\n");
        Config cfg;
        EXPECT_EQ(cfg.Read(dir / "f.rc"), c.code) << c.text;
        if (c.code != TL_OK) {
            // Set to 5 as the defaults were, so the text can be written and compared.
            cfg->versionMajor = 5;
            EXPECT_EQ(Text(&cfg.c), defaultText) << "a failed read leaves the defaults";
        }
    }
    Config cfg;
    // A path that does not exist gives TL_FILE_ERROR, and a null record gives TL_NULL_RECORD.
    EXPECT_EQ(cfg.Read(dir / "missing.rc"), TL_FILE_ERROR);
    EXPECT_EQ(TlReadConfigFile(nullptr, (dir / "f.rc").c_str()), TL_NULL_RECORD);
}

// What a reader does with a path, run in a child so that a read that never
// ends fails the test instead of hanging it; -100 for "still running".
int WithinSeconds(const std::function<int()>& read)
{
    // The child runs the read and exits with the negated result, and the parent negates the exit
    // status again, so a result from -255 to 0 comes back unchanged.
    pid_t pid = fork();
    if (pid == 0)
        _exit(-read());
    int status = 0;
    // Polls for the child's end without blocking, for up to five seconds.
    bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5s);
    if (!ended) {
        // A child still reading is killed and then reaped so no process is left behind, and -100
        // reports the hang.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -100;
    }
    // -101 stands for a child ended by a signal.
    return WIFEXITED(status) ? -WEXITSTATUS(status) : -101;
}

// Only regular files are read: a FIFO would block the open for ever, a
// device would read for ever. A link to a regular file is followed.
TEST(TlConfig, OnlyRegularFilesAreRead)
{
    TempDir dir;
    // The cases are a FIFO with no writer, a link to /dev/zero, a directory, and a link to the
    // full sample.
    ASSERT_EQ(mkfifo((dir / "fifo.rc").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir / "zero.rc").c_str()), 0);
    ASSERT_EQ(mkdir((dir / "dir.rc").c_str(), 0700), 0);
    ASSERT_EQ(symlink((kConfigs + "/full.rc").c_str(), (dir / "link.rc").c_str()), 0);
    struct Case {
        const char* name;
        int record, token;
    } cases[] = {
        {"fifo.rc", TL_FILE_ERROR, TL_CANNOT_OPEN},
        {"zero.rc", TL_FILE_ERROR, TL_CANNOT_OPEN},
        {"dir.rc", TL_FILE_ERROR, TL_CANNOT_OPEN},
        {"link.rc", TL_OK, TL_FOUND},
    };
    // The whole-file reader and the single-key lookup are held to the same rule, each in its own
    // child.
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        EXPECT_EQ(WithinSeconds([&] {
                      Config cfg;
                      return cfg.Read(path);
                  }),
                  c.record)
            << c.name;
        EXPECT_EQ(WithinSeconds([&] {
                      TlTokenValue v{};
                      // Looks up APPLICATION_NAME under [IDENTIFICATION] and frees the value
                      // before the child exits with the code.
                      int rc = TlGetSingleToken("APPLICATION_NAME", "IDENTIFICATION", path.c_str(), &v);
                      TlFreeTokenValue(&v);
                      return rc;
                  }),
                  c.token)
            << c.name;
    }
}

TEST(TlConfig, DefaultsWhereTheFileIsSilent)
{
    Config cfg;
    // version50.rc leaves most keys out, so the checks below are values the reader supplies by
    // itself.
    ASSERT_EQ(cfg.Read(kConfigs + "/version50.rc"), TL_OK);
    TlConfig& c = cfg.c;
    EXPECT_EQ(c.level, TL_LEVEL_BEGINNER);
    EXPECT_EQ(c.showInstructions, TL_NEVER);
    EXPECT_EQ(c.devicePresent[TL_DEVICE_K520XTR], 1) << "read from [KINETROPE]";
    EXPECT_EQ(c.devicePresent[TL_DEVICE_K210], 0);
    // Lower case marks a reversed axis, as the edges test shows, so folding an unquoted map to
    // upper case leaves no axis reversed; the default map keeps its mixed case.
    EXPECT_STREQ(c.axisMapVrtUser[1].text, "XZYRVU") << "unquoted: case folded";
    EXPECT_EQ(c.axisMapVrtUser[1].reversed[1], 0);
    EXPECT_FLOAT_EQ(c.sensBegUser[1][6], 0.5f);
    // Beginner level selects the beginner user sensitivities.
    EXPECT_EQ(c.currentSens[1], c.sensBegUser[1]);
    EXPECT_FLOAT_EQ(c.appMax[0], 1.0f);
    EXPECT_EQ(c.highPassMask[0], TL_DEFAULT_HIGH_PASS);
    EXPECT_STREQ(c.axisMapVrtDflt[2].text, "XzYRvU");
    EXPECT_EQ(c.motionMapPosUser[2][0].type, TL_TYPE_AXIS);
    EXPECT_EQ(c.motionMapPosUser[2][0].mode, -1);
    EXPECT_EQ(c.buttonUser[2][0].type, TL_TYPE_UNDEFINED);
    EXPECT_FLOAT_EQ(c.nullRegionUser[2][0].negMax, -1.0f);
    EXPECT_EQ(c.samplingFrequency[2], 14);

    std::string text;
    TlConfigText(&c, text);
    // The section is written under its current name, not under the name it was read from.
    EXPECT_NE(text.find("\n[K520XTR]\n"), std::string::npos) << "written under its own name";
    EXPECT_EQ(text.find("[KINETROPE]"), std::string::npos);
}

TEST(TlConfig, EdgesOfTheFormat)
{
    Config cfg;
    ASSERT_EQ(cfg.Read(kConfigs + "/edges.rc"), TL_OK);
    TlConfig& c = cfg.c;
    EXPECT_EQ(c.orientation, TL_ORIENTATION_HORIZONTAL) << "an unknown keyword keeps the default";
    EXPECT_EQ(c.showInstructions, TL_NEVER);
    EXPECT_EQ(c.numExecutables, 0);
    EXPECT_EQ(c.highPassMask[3], 0x7F9);
    // 0x7E8 is 0x7F8 with bit 4 (0x10) cleared.
    EXPECT_EQ(c.highPassMask[5], 0x7E8) << "bit 4 cleared, the rest as the default";
    // Expert level selects mask entry 5.
    EXPECT_EQ(c.currentHighPassMask, 0x7E8) << "expert";
    EXPECT_EQ(c.bitFieldUser, 0x40u);
    ASSERT_EQ(c.numButtonNumbers, 1) << "only entries of exactly three items";

    const TlKeyAction* a = c.buttonCharacters[0].actions;
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a[0].value1, 5u) << "fx and f40 are passed over, [ ends the string";
    EXPECT_EQ(a[1].kind, 3);
    EXPECT_EQ(a[1].value1, 65u);
    EXPECT_EQ(a[1].value2, 4u);
    EXPECT_EQ(a[2].kind, 2);
    EXPECT_EQ(a[2].value2, 0u);
    EXPECT_EQ(a[3].kind, 4);
    EXPECT_EQ(a[3].value1, 7u);
    EXPECT_EQ(a[4].kind, 6);  // f2:3; f40 is past the last function key
    EXPECT_EQ(a[4].value1, 3u);
    EXPECT_EQ(a[5].kind, 3);
    EXPECT_EQ(a[5].value1, 1u);

    // A dash leaves a position unmapped, shown as axis 255, and a lower-case letter marks its axis
    // reversed.
    EXPECT_STREQ(c.axisMapHrzUser[0].text, "XY----");
    EXPECT_EQ(c.axisMapHrzUser[0].axis[2], 255);
    EXPECT_STREQ(c.axisMapVrtUser[0].text, "x-zr--");
    EXPECT_EQ(c.axisMapVrtUser[0].reversed[0], 1);

    // For the first device's motion maps, a bad entry either stays undefined or keeps the type it
    // had, and an unknown mode leaves -1 in place.
    const TlMotionMap* m = c.motionMapPosUser[0];
    EXPECT_EQ(m[0].type, TL_TYPE_NUMBER);
    EXPECT_EQ(m[0].mode, TL_MODE_SINGLE);
    EXPECT_FLOAT_EQ(m[0].percentA, 100);
    EXPECT_FLOAT_EQ(m[0].percentB, 20);
    EXPECT_EQ(m[1].type, TL_TYPE_UNDEFINED) << "too few items";
    EXPECT_EQ(m[2].type, TL_TYPE_AXIS) << "an unknown name leaves the type";
    EXPECT_EQ(m[3].type, TL_TYPE_UNDEFINED);
    EXPECT_EQ(m[4].type, TL_TYPE_NUMBER);
    EXPECT_EQ(m[4].mode, -1) << "an unknown mode is left alone";

    EXPECT_EQ(c.buttonUser[0][0].mode, TL_MODE_REPEAT_CONSTANT);
    EXPECT_FLOAT_EQ(c.buttonUser[0][0].rate, 3);
    EXPECT_EQ(c.buttonUser[0][1].type, TL_TYPE_UNDEFINED);

    // A null region of four numbers fills negMax, negMin, posMin and posMax in that order.
    const TlNullRegion& n = c.nullRegionUser[0][0];
    EXPECT_FLOAT_EQ(n.negMax, -1);
    EXPECT_FLOAT_EQ(n.negMin, 0);
    EXPECT_FLOAT_EQ(n.posMin, 0.2f);
    EXPECT_FLOAT_EQ(n.posMax, 0.2f);
    EXPECT_FLOAT_EQ(c.nullRegionUser[0][1].negMax, -1) << "three numbers are not taken";

    EXPECT_FLOAT_EQ(c.tuningScalars[0][1], 4);
    EXPECT_FLOAT_EQ(c.tuningScalars[0][2], 1);
    EXPECT_FLOAT_EQ(c.sensExpUser[0][6], 8);
    // Expert level selects the expert user sensitivities.
    EXPECT_EQ(c.currentSens[0], c.sensExpUser[0]);
    EXPECT_EQ(c.controlPointsPresent[0][0], 0) << "two items of seven";
    EXPECT_FLOAT_EQ(c.controlPoints[0][0][4][1], 5);
    EXPECT_EQ(c.curves[0][2].numPoints, 3) << "points end at the first item that is not a pair";

    // The Tessler gets its built-in curves (on DOS, 21 points) but they are
    // not written back.
    EXPECT_EQ(c.curvePresent[0][0], 0);
    ASSERT_EQ(c.curves[0][0].numPoints, 21);
    EXPECT_FLOAT_EQ(c.curves[0][0].points[20].x, 1.73205f);
    EXPECT_EQ(c.curves[0][8].numPoints, 21);
    std::string text;
    TlConfigText(&c, text);
    // No TV key appears in the text, while MOTION_DATA_1 is still written.
    EXPECT_EQ(text.find("\nTV =\n"), std::string::npos);
    EXPECT_NE(text.find("\nMOTION_DATA_1 =\n"), std::string::npos);
}

// Under XWINDOWS, set by the header, the built-in Tessler curve has 15 points and 14 segments
// between them, ending at x 1.73205, the square root of 3 rounded.
TEST(TlConfig, TesslerCurvesOnOtherPlatforms)
{
    TempDir dir;
    WriteFile(dir / "t.rc", WithVersion("5.1", "[TESSLER]\nSAMPLING_FREQUENCY = 9\n"));
    Config cfg;
    ASSERT_EQ(cfg.Read(dir / "t.rc"), TL_OK);
    const TlCurve& tv = cfg->curves[0][0];
    ASSERT_EQ(tv.numPoints, 15);
    EXPECT_FLOAT_EQ(tv.points[13].y, 1.0f);
    EXPECT_FLOAT_EQ(tv.points[14].x, 1.73205f);
    EXPECT_FLOAT_EQ(tv.points[1].y, 0.005917f);  // (1/13)^2 to six decimals
    EXPECT_EQ(cfg->curves[0][8].numPoints, 15);
    EXPECT_EQ(tv.numSegments, 14);
}

TEST(TlConfig, LengthLimits)
{
    TempDir dir;
    // 9000 characters are more than any field below holds, so each read value shows that field's
    // limit.
    const std::string big(9000, 'n');
    std::string text = WithVersion("5.1", "DRIVER_TYPE = \"" + big + "\"\n[TUNING]\nMOTION_LABEL_1_POS = \"" + big +
                                              "\"\nBUTTON_CHARACTERS = { { " + big + ", \"" + big + "\", \"" + big +
                                              "\" } }\n");
    // 22 is the length of APPLICATION_NAME = "A" in the header WithVersion writes; the whole key
    // is replaced by the long name.
    text.replace(text.find("APPLICATION_NAME = \"A\""), 22, "APPLICATION_NAME = \"" + big + "\"");
    WriteFile(dir / "big.rc", text);
    Config cfg;
    ASSERT_EQ(cfg.Read(dir / "big.rc"), TL_OK);
    // Long values are cut rather than refused: 255 for the name and driver, 64 for a motion label,
    // 31 for a button name or label, and 8191 for the keys.
    EXPECT_EQ(strlen(cfg->appName), 255u);
    EXPECT_EQ(strlen(cfg->driverType), 255u);
    EXPECT_EQ(strlen(cfg->motionLabelPos[0]), 64u);
    ASSERT_EQ(cfg->numButtonCharacters, 1);
    EXPECT_EQ(strlen(cfg->buttonCharacters[0].name), 31u);
    EXPECT_EQ(strlen(cfg->buttonCharacters[0].label), 31u);
    EXPECT_EQ(strlen(cfg->buttonCharacters[0].keys), 8191u);
}

// A record built by hand with one function entry, F1, shows how the writer lays out lists, escapes
// strings and writes entries that point at no usable function.
TEST(TlWrite, Layout)
{
    Config cfg;
    TlConfig& c = cfg.c;
    c.versionMajor = 5;
    c.owner = TL_OWNER_USER;
    c.platform = TL_PLATFORM_XWINDOWS;
    strcpy(c.appName, "a,b \"x\"");
    c.numCopyFiles = 3;
    c.copyFiles = static_cast<char**>(calloc(3, sizeof(char*)));
    for (int i = 0; i < 3; i++)
        c.copyFiles[i] = strdup(("f" + std::to_string(i)).c_str());
    c.numButtonNumbers = 1;
    c.buttonNumbers = static_cast<TlFunctionEntry*>(calloc(1, sizeof(TlFunctionEntry)));
    strcpy(c.buttonNumbers[0].name, "F1");
    c.devicePresent[2] = 1;
    c.sensBegUser[2][0] = 0.123f;
    c.buttonUser[2][0] = {TL_TYPE_NUMBER, 0, TL_MODE_REPEAT_FEATHERED, 0};  // not a button mode
    c.buttonUser[2][1] = {TL_TYPE_NUMBER, 0, TL_MODE_SINGLE, 0};
    c.buttonUser[2][2] = {TL_TYPE_NUMBER, 5, TL_MODE_SINGLE, 0};  // no such function
    c.motionMapPosUser[2][0] = {TL_TYPE_NUMBER, 0, TL_MODE_REPEAT_FEATHERED, 0, 0, 1.5f};
    std::string text;
    ASSERT_EQ(TlConfigText(&c, text), TL_OK);
    // Commas and quotes are escaped with a backslash and numbers get two decimals, so 0.123
    // becomes 0.12; empty lists and strings are still written. A button with a non-button mode or
    // an index past the function list becomes UNDEFINED.
    for (const char* line : {"APPLICATION_NAME = \"a\\,b \\\"x\\\"\"\n", "EXECUTABLES = { }\n",
                             "COPY_FILES =\n   {\n   \"f0\", \"f1\",\n   \"f2\"\n   }\n\n",
                             "COMMAND_LINE = \"\"\n", "SENS_BEG_USER = { 0.12, 1.00,", "BUTTON_1_USER = UNDEFINED\n",
                             "BUTTON_2_USER = { F1, SINGLE }\n", "BUTTON_3_USER = UNDEFINED\n",
                             "MOTION_MAP_1_POS_USER = { F1, REPEAT_FEATHERED, 1.50 }\n", "MOTION_MAP_2_POS_USER = AXIS\n",
                             "BIT_FIELD_DFLT = { OFF, OFF, OFF, OFF, OFF, OFF, OFF, OFF,\n                   OFF,",
                             "BUTTON_MASKS =\n   {\n   }\n\n", "\n[K210]\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Only a device marked present gets a section.
    EXPECT_EQ(text.find("[K310]"), std::string::npos);
    EXPECT_EQ(std::string(TlOnOff(1)), " ON");

    Config old;
    old->versionMajor = 4;
    // A record below version 5 is refused with TL_OLD_FORMAT even though the directory does not
    // exist, so the version is checked before the path is tried.
    EXPECT_EQ(TlWriteConfigFile(&old.c, "/nonexistent/x.rc"), TL_OLD_FORMAT);
    EXPECT_EQ(TlWriteConfigFile(nullptr, "/nonexistent/x.rc"), TL_NULL_RECORD);
}

// A save that cannot be completed leaves the previous file as it was and no
// temporary file behind.
TEST(TlWrite, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir / "app.rc";
    WriteFile(path, "the user's settings\n");
    Config cfg;
    ASSERT_EQ(cfg.Read(kConfigs + "/full.rc"), TL_OK);
    // A missing directory fails at once with TL_FILE_ERROR.
    EXPECT_EQ(TlWriteConfigFile(&cfg.c, (dir / "no/such/dir.rc").c_str()), TL_FILE_ERROR);

    // The disk fills up half way: a file size limit makes the write fail.
    pid_t pid = fork();
    // Runs in a child so the file size limit does not reach the test process.
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes caps any file the child writes, soft and hard limit alike; the test relies on
        // the full sample's text being longer.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(TlWriteConfigFile(&cfg.c, path.c_str()) == TL_FILE_ERROR ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit status 0 means the save reported TL_FILE_ERROR.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(path), "the user's settings\n");
    // Only app.rc should remain, so any temporary file made for the save was removed.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "the temporary file is gone";

    // Without the limit the same save succeeds and leaves a file the reader accepts.
    ASSERT_EQ(TlWriteConfigFile(&cfg.c, path.c_str()), TL_OK);
    Config again;
    EXPECT_EQ(again.Read(path), TL_OK);
}

TEST(TlConfig, ShippedFilesRead)
{
    for (const char* name : {"default.rc", "buttons.rc"}) {
        Config cfg;
        EXPECT_EQ(cfg.Read(std::string(QRV_SHIPPED_RC) + "/" + name), TL_OK) << name;
    }
    Config buttons;
    ASSERT_EQ(buttons.Read(std::string(QRV_SHIPPED_RC) + "/buttons.rc"), TL_OK);
    // In buttons.rc, the user entry for button index 10 of device 1 points at a function entry
    // whose number is 11.
    EXPECT_EQ(buttons->buttonNumbers[buttons->buttonUser[1][10].index].number, 11);
}

// The shipped default: the built-in function list on buttons 1 to 24.
TEST(TlConfig, ShippedDefault)
{
    Config cfg;
    ASSERT_EQ(cfg.Read(std::string(QRV_SHIPPED_RC) + "/default.rc"), TL_OK);
    EXPECT_STREQ(cfg->appName, "Any Application");
    EXPECT_EQ(cfg->owner, TL_OWNER_DORVELL);
    ASSERT_EQ(cfg->numButtonNumbers, 24);
    // The function numbers expected for entries 0 to 23 in file order; several recur, such as 12,
    // 18, 28, 29 and 32.
    const int codes[24] = {13, 14, 15, 29, 16, 17, 19, 20, 18, 32, 28, 12,
                           21, 22, 23, 24, 25, 26, 18, 27, 29, 32, 28, 12};
    for (int i = 0; i < 24; i++)
        EXPECT_EQ(cfg->buttonNumbers[i].number, codes[i]) << i;
    EXPECT_STREQ(cfg->buttonNumbers[12].name, "UI_TX");
    EXPECT_STREQ(cfg->buttonNumbers[0].label, "Translations");
    for (int d : {TL_DEVICE_K520XTR, TL_DEVICE_K210, TL_DEVICE_K310}) {
        ASSERT_EQ(cfg->devicePresent[d], 1);
        // On each of the three devices, button b maps to function entry b in both the user and the
        // default table, and button index 24 is left undefined.
        for (int b = 0; b < 24; b++) {
            EXPECT_EQ(cfg->buttonUser[d][b].type, TL_TYPE_NUMBER);
            EXPECT_EQ(cfg->buttonUser[d][b].index, b);
            EXPECT_EQ(cfg->buttonDflt[d][b].index, b);
        }
        EXPECT_EQ(cfg->buttonUser[d][24].type, TL_TYPE_UNDEFINED);
    }
}

}  // namespace
