// SPDX-License-Identifier: MIT
// The launcher without a display: which names of a listing are demos and
// where their programs are, the real listing of a directory, the layout of
// the buttons, and starting a demo with its argument vector.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "demolist.h"
#include "harness.h"
#include "launch.h"
#include "layout.h"

using namespace ktlauncher;
using namespace qrvtest;

namespace {

using Demos = std::vector<std::pair<std::string, std::string>>;  // name, path

// Parses a listing and returns the demos' names and paths without the closing "quit" button, after
// checking that this button is present and last. The bound i + 1 < size keeps the loop empty when
// no buttons come back, because size() - 1 would wrap around on a size_t.
Demos Listed(std::string_view listing, const ListOptions& o)
{
    auto buttons = ParseListing(listing, o);
    EXPECT_FALSE(buttons.empty());
    EXPECT_EQ(buttons.back().name, "quit") << "the last button";
    Demos d;
    for (size_t i = 0; i + 1 < buttons.size(); i++)
        d.emplace_back(buttons[i].name, buttons[i].path);
    return d;
}

TEST(LauncherList, DemosOfAListing)
{
    // A trailing "*" marks an executable, "/" a directory and "@" a link. So ktnotes, ktlink and
    // README are never demos in flat mode.
    const std::string listing = "README\ndata/\nktdemo*\nktlauncher*\nktnotes\nktlink@\nktsub/\nktvibes*\n"
                                "modemclr*\nskyglide*\n";
    struct Case {
        const char* what;
        ListOptions options;
        Demos expected;
    } cases[] = {
        {"executables beginning with kt, and skyglide; not the launcher",
         {"/etc/Qorvane/demos", false, "", "ktlauncher"},
         {{"ktdemo", "/etc/Qorvane/demos/ktdemo"},
          {"ktvibes", "/etc/Qorvane/demos/ktvibes"},
          {"skyglide", "/etc/Qorvane/demos/skyglide"}}},
        {"without a directory the names are the paths", {"", false, "", "ktlauncher"},
         {{"ktdemo", "ktdemo"}, {"ktvibes", "ktvibes"}, {"skyglide", "skyglide"}}},
        {"a launcher under another name lists ktlauncher", {"d", false, "", "launch"},
         {{"ktdemo", "d/ktdemo"},
          {"ktlauncher", "d/ktlauncher"},
          {"ktvibes", "d/ktvibes"},
          {"skyglide", "d/skyglide"}}},
        {"tree mode: directories, the program in bin/<platform>", {"/opt/demos", true, "linux", "ktlauncher"},
         {{"ktsub", "/opt/demos/ktsub/bin/linux/ktsub"}}},
    };
    // The launcher's own name is left out, so a launcher under another name lists ktlauncher like
    // any other demo. In tree mode only the kt directories count, and each program is found as
    // dir/name/bin/platform/name.
    for (const auto& c : cases)
        EXPECT_EQ(Listed(listing, c.options), c.expected) << c.what;

    // Even an empty listing yields the "quit" button, so Listed's checks hold for it too.
    EXPECT_TRUE(Listed("", {}).empty());
    EXPECT_TRUE(Listed("README\nnotes.txt\nktdata\n", {}).empty()) << "nothing but quit";
    EXPECT_EQ(Listed("ktone*", {}), (Demos{{"ktone", "ktone"}})) << "no newline at the end";
}

TEST(LauncherList, AtMostSixteenInTheListingsOrder)
{
    std::string listing;
    // Names are written from 20 down to 1, so keeping the first 16 in listing order gives ktdemo20
    // to ktdemo5. A sorted list would give something else.
    for (int i = 20; i >= 1; i--)
        listing += "ktdemo" + std::to_string(i) + "*\n";
    auto demos = Listed(listing, {});
    ASSERT_EQ(demos.size(), 16u);
    EXPECT_EQ(demos.front().first, "ktdemo20");
    EXPECT_EQ(demos.back().first, "ktdemo5");
}

// The directory goes to ls as an argument of its own: a name that a shell
// would take apart is listed like any other.
TEST(LauncherList, ListsADirectoryByItsName)
{
    TempDir t;
    // The directory name holds shell separators, a command substitution and what looks like an
    // option. If any shell ran, pwned would appear in t, or pwned2 in the current directory.
    const std::string dir = t / "demos; touch pwned $(touch pwned2) -l";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    WriteFile(dir + "/ktb", "#!/bin/sh\n");
    WriteFile(dir + "/kta", "#!/bin/sh\n");
    WriteFile(dir + "/ktdata", "");
    chmod((dir + "/ktb").c_str(), 0755);
    chmod((dir + "/kta").c_str(), 0755);
    std::string out;
    ASSERT_TRUE(RunListing(dir, out));
    EXPECT_EQ(out, "kta*\nktb*\nktdata\n");
    EXPECT_FALSE(Exists(t / "pwned"));
    EXPECT_FALSE(Exists("pwned2"));

    // A link to the directory, as the packages install it, is listed through.
    const std::string link = t / "linked";
    ASSERT_EQ(symlink(dir.c_str(), link.c_str()), 0);
    out.clear();
    ASSERT_TRUE(RunListing(link, out));
    EXPECT_EQ(out, "kta*\nktb*\nktdata\n");

    out.clear();
    // "-a" is taken as a directory name, not an option. No such directory exists, so RunListing
    // still succeeds but the output stays empty.
    ASSERT_TRUE(RunListing("-a", out)) << "not an option either";
    EXPECT_EQ(out, "");
}

// Text extents of 10 pixels a character, ascent 20, descent 5.
const Metrics kMetrics = {[](const std::string& s) { return static_cast<int>(s.size()) * 10; }, 20, 5};

Layout Laid(std::vector<std::string> names, bool modes)
{
    Layout l;
    for (auto& n : names)
        l.demos.push_back({n, n});
    l.modes = modes;
    // With 10 pixels a character and ascent plus descent of 25, each button is (widest label × 10
    // + 8) wide and 33 high.
    SetWidthHeight(l, kMetrics);
    return l;
}

struct Box {
    int x, y, w, h;
    bool operator==(const Box&) const = default;
};
Box Of(const LButton& b) { return {b.x, b.y, b.width, b.height}; }
std::ostream& operator<<(std::ostream& o, const Box& b) { return o << b.x << "," << b.y << " " << b.w << "x" << b.h; }

TEST(LauncherLayout, ColumnOfFullWidthButtons)
{
    Layout l = Laid({"ktdemo", "ktpuzzle", "quit"}, false);
    // "ktpuzzle" is 8 characters, so the width is 80 + 8 = 88. The height is 20 + 5 + 8 = 33.
    EXPECT_EQ(Of(l.demos[0]), (Box{0, 0, 88, 33})) << "the widest label plus 8; the label's height plus 8";
    EXPECT_EQ(Of(l.demos[1]), (Box{0, 36, 88, 33})) << "3 below the previous";
    EXPECT_EQ(Of(l.demos[2]), (Box{0, 72, 88, 33}));
    // Rows start at 0, 36 and 72, so the height is 72 + 33 = 105.
    EXPECT_EQ(std::pair(l.width, l.height), std::pair(88, 105));
    EXPECT_EQ(l.demos[0].ascent, 20);
}

TEST(LauncherLayout, ModeButtonsAboveADivider)
{
    // Mode buttons 38 x 33 ("X11" plus 8); the window at least 2 x 38 + 12.
    Layout narrow = Laid({"kt", "quit"}, true);
    // With two mode buttons of 38, the window is 2 × 38 + 12 = 88 wide. The 12 spare pixels split
    // into three gaps of 4, which puts X11 at 4 and GL at 4 + 38 + 4 = 46.
    EXPECT_EQ(narrow.width, 88);
    EXPECT_EQ(Of(narrow.x11), (Box{4, 4, 38, 33})) << "spaced evenly";
    EXPECT_EQ(Of(narrow.gl), (Box{46, 4, 38, 33}));
    // The divider starts 4 below the mode buttons' bottom (37). Demos start 3 below its end, at 41
    // + 4 + 3 = 48.
    EXPECT_EQ(Of(narrow.divider), (Box{0, 41, 88, 4}));
    EXPECT_EQ(Of(narrow.demos[0]), (Box{0, 48, 88, 33})) << "the column below the divider";
    EXPECT_EQ(narrow.height, 48 + 33 + 3 + 33);

    Layout wide = Laid({"ktlongdemoname", "quit"}, true);
    // "ktlongdemoname" gives 140 + 8 = 148. The gaps become (148 − 76) / 3 = 24, so GL sits at 24
    // + 38 + 24 = 86.
    EXPECT_EQ(wide.width, 148);
    EXPECT_EQ(Of(wide.x11), (Box{24, 4, 38, 33}));
    EXPECT_EQ(Of(wide.gl), (Box{86, 4, 38, 33}));
    EXPECT_EQ(wide.demos[1].width, 148);
}

TEST(LauncherLayout, ButtonUnderThePointer)
{
    Layout l = Laid({"ktdemo", "ktpuzzle", "quit"}, false);
    struct {
        int x, y, expected;
    } cases[] = {{0, 0, 0}, {87, 32, 0}, {40, 34, -1}, {40, 36, 1}, {88, 40, -1}, {10, 104, 2}, {10, 105, -1}};
    // The cases cover the last pixel of a button, the 3-pixel gap at y 34, x 88 just past the
    // width, and y 105 just below the bottom. Each of those misses returns -1.
    for (auto c : cases)
        EXPECT_EQ(DemoAt(l, c.x, c.y), c.expected) << c.x << "," << c.y;
}

// The demo gets its name as argument 0 and "-x" in X11 mode, and nothing
// passes through a shell.
TEST(LauncherStart, ArgumentVector)
{
    LButton demo{"ktvibes", "/d/ktvibes"};
    // Argument 0 is the button's name, not its path.
    EXPECT_EQ(DemoArgs(demo, false), (std::vector<std::string>{"ktvibes"}));
    EXPECT_EQ(DemoArgs(demo, true), (std::vector<std::string>{"ktvibes", "-x"}));

    TempDir t;
    // The path contains a space and a semicolon, so it would only run through exec, not a shell.
    // The script writes its arguments into "args" beside itself.
    const std::string script = t / "kt demo;echo";
    WriteFile(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n");
    chmod(script.c_str(), 0755);
    for (bool x11 : {true, false}) {
        pid_t pid = StartDemo({"ktdemo", script}, x11);
        ASSERT_GT(pid, 0);
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_EQ(status, 0);
        // printf applies its format once even with no arguments, so no arguments shows as "|".
        EXPECT_EQ(ReadFile(t / "args"), x11 ? "-x|" : "|");
    }
    errno = 0;
    // A missing program is reported at once, as -1 with errno set to ENOENT, not by a child that
    // fails later.
    EXPECT_EQ(StartDemo({"ktgone", t / "ktgone"}, false), -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
