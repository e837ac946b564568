// SPDX-License-Identifier: MIT
// Ktinstall on a scratch system root. -auto: the distribution archive made
// from this build's installed tree installs a suite whose daemon starts on
// the simulated device; hostile archives are refused and write nothing. The
// window: used with the pointer and keyboard through XTest on a private X
// server.
#include <gtest/gtest.h>  // before the X headers, whose macros clash with it

#include <Xm/MessageB.h>
#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "gui.h"
#include "harness.h"
#include "kti_archive.h"
#include "kti_components.h"
#include "kti_gui.h"
#include "kti_strings.h"
#include "ktsim.h"
#include "scratchroot.h"
#include "screenshot.h"
#include "xwindow.h"

using namespace qrvtest;
namespace fs = std::filesystem;

namespace {

// Path of the installer under test, shared by every run below.
const std::string kKtinstall = Program("Ktinstall");

// One member of a tar made by a test.
struct Member {
    // A member defaults to a plain file with no link target; the link field is used only by the
    // 'l' and 'h' kinds.
    Member(std::string n, std::string d, char k = 'f', std::string l = "")
        : name(std::move(n)), data(std::move(d)), kind(k), link(std::move(l))
    {
    }
    std::string name;
    std::string data;
    char kind;  // f file, x executable file, d directory, l symbolic link, h hard link
    std::string link;
};

// Builds a ustar archive in memory with libarchive; with compress set it adds the Unix compress
// filter, which is how each component inside a distribution is packed.
std::string Tar(const std::vector<Member>& members, bool compress)
{
    std::string out;
    // The writer is freed by archive_write_free when this function returns, after the explicit
    // close below.
    std::unique_ptr<archive, int (*)(archive*)> a(archive_write_new(), archive_write_free);
    archive_write_set_format_ustar(a.get());
    if (compress)
        archive_write_add_filter_compress(a.get());
    // The write callback appends every block libarchive produces to out, which it receives as the
    // client-data pointer; the open and close callbacks are not needed for a string.
    archive_write_open(
        a.get(), &out, nullptr,
        [](archive*, void* o, const void* b, size_t n) -> la_ssize_t {
            static_cast<std::string*>(o)->append(static_cast<const char*>(b), n);
            return static_cast<la_ssize_t>(n);
        },
        nullptr);
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.c_str());
        // Executables and directories get 0755, everything else 0644; a hard link is typed as a
        // regular file and points at its target by setting the hardlink field.
        archive_entry_set_perm(e, m.kind == 'x' || m.kind == 'd' ? 0755 : 0644);
        archive_entry_set_filetype(e, m.kind == 'd' ? AE_IFDIR : m.kind == 'l' ? AE_IFLNK : AE_IFREG);
        if (m.kind == 'l')
            archive_entry_set_symlink(e, m.link.c_str());
        if (m.kind == 'h')
            archive_entry_set_hardlink(e, m.link.c_str());
        const bool file = m.kind == 'f' || m.kind == 'x';
        // Only 'f' and 'x' members have contents, so directories and both kinds of link are
        // written with size 0 and no data block.
        archive_entry_set_size(e, file ? static_cast<la_int64_t>(m.data.size()) : 0);
        archive_write_header(a.get(), e);
        if (file)
            archive_write_data(a.get(), m.data.data(), m.data.size());
        archive_entry_free(e);
    }
    // Closing writes the archive's final blocks into out before it is returned; returning without
    // the close would leave the archive truncated.
    archive_write_close(a.get());
    return out;
}

// One component: its file name inside the distribution, its members, the description shown for it,
// and the unpacked size it announces.
struct Part {
    std::string file;
    std::vector<Member> members;
    std::string description = "Basic installation";
    int kbytes = 1;  // the unpacked size install/disk_req announces
};

// A distribution of the given components, listed in install/disk_req.
std::string Distribution(const std::vector<Part>& components)
{
    // The outer archive is uncompressed, starts with an id member, holds each component as a
    // compressed tar, and ends with install/disk_req.
    std::vector<Member> outer{{"id", "Qorvane test\n"}};
    std::string list;
    for (const Part& part : components) {
        // Each list line reads `file 1 kbytes "description"`; for example, the default Part gives
        // `good.tar.Z 1 1 "Basic installation"`.
        list += part.file + " 1 " + std::to_string(part.kbytes) + " \"" + part.description + "\"\n";
        outer.push_back({part.file, Tar(part.members, true)});
    }
    outer.push_back({"install/disk_req", list});
    return Tar(outer, false);
}

// Returns every path under dir relative to dir, sorted, or an empty list when dir does not exist;
// links to directories are listed but not followed, so a planted link shows up as one name.
std::vector<std::string> Tree(const std::string& dir)
{
    std::vector<std::string> names;
    if (!fs::exists(dir))
        return names;
    for (auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(e.path().lexically_relative(dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh scratch system root with /bin and /etc created, plus a scratch directory
// for archives and other files outside that root.
struct KtinstallTest : ::testing::Test {
    ScratchRoot root;
    TempDir dir;

    KtinstallTest()
    {
        fs::create_directories(root / "/bin");
        fs::create_directories(root / "/etc");
    }

    // Run puts the installer in front of args and runs it with the scratch root's environment and
    // DISPLAY; it waits up to 60 s, and a timeout is recorded as a failure without stopping the
    // test.
    std::unique_ptr<Process> Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), kKtinstall);
        auto p = std::make_unique<Process>(args, Process::Options{{root.env(), "DISPLAY"}});
        EXPECT_TRUE(p->wait(60s).has_value());
        return p;
    }
};

// ---- the distribution of this build ----

struct BuiltDistribution : KtinstallTest {
    // Built once for the whole suite in SetUpTestSuite and shared by its tests; the reset in
    // TearDownTestSuite removes it.
    static inline std::unique_ptr<TempDir> made;
    static std::string Archive() { return *made / "Qorvane.tar"; }

    // First installs this build with cmake into a staging prefix, then has ktmkdist turn the
    // staged etc/Qorvane tree into Qorvane.tar; an ASSERT failure in either step stops the setup.
    static void SetUpTestSuite()
    {
        made = std::make_unique<TempDir>();
        Process install({CMAKE_COMMAND, "--install", QRV_BUILD_DIR, "--prefix", *made / "stage"});
        ASSERT_EQ(install.wait(120s), 0) << install.err();
        Process dist({Program("ktmkdist"), *made / "stage/etc/Qorvane", Archive(), "9.2.17"});
        ASSERT_EQ(dist.wait(120s), 0) << dist.err();
    }
    static void TearDownTestSuite() { made.reset(); }
};

// The components must appear in the listed order with these descriptions, and the archive must
// carry the id member next to the list.
TEST_F(BuiltDistribution, ListsItsThreeComponents)
{
    std::string list;
    ASSERT_TRUE(kti::ReadMember(Archive(), "install/disk_req", list));
    std::vector<kti::Component> components = kti::ParseComponents(list);
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0].description, "Basic installation");
    EXPECT_EQ(components[1].description, "Additional demos");
    EXPECT_EQ(components[2].description, "On-line Documentation");
    EXPECT_TRUE(kti::HasMember(Archive(), "id"));
}

// -auto installs into the scratch root's /etc/Qorvane, prints only its banner, links kinetrope to
// Ktconfig inside the suite, and links /bin/kinetrope to it by absolute path.
TEST_F(BuiltDistribution, AutoInstallLeavesAWorkingSuite)
{
    auto p = Run({"-auto", "-d", Archive()});
    ASSERT_EQ(p->wait(), 0) << p->err();
    EXPECT_EQ(p->out(), "Qorvane AutoInstall\n");
    EXPECT_EQ(p->err(), "");

    const std::string suite = root / "/etc/Qorvane";
    for (const char* file : {"kinetroped", "Ktconfig", "ktping", "man/man1/kinetroped.1", "Xdaemon/rc/default.rc"})
        EXPECT_TRUE(Exists(suite + "/" + file)) << file;
    EXPECT_EQ(fs::read_symlink(suite + "/kinetrope"), "Ktconfig");
    EXPECT_EQ(fs::read_symlink(root / "/bin/kinetrope"), root / "/etc/Qorvane/kinetrope");

    // The installed entry point runs (it finds its library; the scratch root has no table) ...
    Process entry({root / "/bin/kinetrope", "disable"}, Process::Options{{root.env()}});
    // Exit status 1 with this message shows that the linked entry point starts and reaches its own
    // code.
    EXPECT_EQ(entry.wait(), 1) << entry.err();
    EXPECT_EQ(entry.out(), "Can't kill running daemons\n");

    // ... and the installed daemon drives the device.
    Xvfb x;
    TempDir home;
    Ktsim sim(dir, "K520");
    // The daemon runs on the private X server with its own HOME; the test passes once the
    // simulated device has received the expected command bytes.
    Process daemon({suite + "/kinetroped", "-d", sim.link()},
                   Process::Options{{x.env(), "HOME=" + home.path(), root.env()}});
    EXPECT_TRUE(sim.waitReceived("BCcCcA\r")) << daemon.err();
}

// ---- archives made by the tests ----

const std::string kEntryPointScript = "#!/bin/sh\n";

// A tar without an install list, a file that is not an archive, and a missing path all get the
// same message and exit status 1, and nothing is created.
TEST_F(KtinstallTest, NotADistribution)
{
    WriteFile(dir / "plain.tar", Tar({{"README", "hello\n"}}, false));
    WriteFile(dir / "text", "not an archive\n");
    for (const std::string& path : {dir / "plain.tar", dir / "text", dir / "missing"}) {
        auto p = Run({"-auto", "-d", path});
        EXPECT_EQ(p->wait(), 1);
        EXPECT_EQ(p->err(), "Error: " + path + "\nis not a valid Qorvane install file\n");
        EXPECT_FALSE(Exists(root / "/etc/Qorvane"));
    }
}

TEST_F(KtinstallTest, HostileComponentsAreRefusedWhole)
{
    const std::string outside = dir / "outside";
    fs::create_directories(outside);
    // Prefixed to the absolute outside path, these ".." steps climb to / from any depth (extra
    // ".." at / stays at /), turning it into a relative target that still lands outside.
    const std::string depth = "../../../../../../../../../../..";
    struct Case {
        std::vector<Member> members;
        std::string problem;
    } cases[] = {
        {{{outside + "/planted", "x"}}, "member \"" + outside + "/planted\" has an absolute path"},
        {{{"../planted", "x"}}, "member \"../planted\" leads out of the installation directory"},
        {{{"lib/../../planted", "x"}}, "member \"lib/../../planted\" leads out of the installation directory"},
        {{{"lib", "", 'l', depth + outside}, {"lib/planted", "x"}},
         "link \"lib\" points outside the installation directory"},
        {{{"lib", "", 'l', outside}, {"lib/planted", "x"}}, "link \"lib\" points outside the installation directory"},
        {{{"passwd", "", 'h', "/etc/passwd"}}, "link \"passwd\" points outside the installation directory"},
        // Each link on its own stays inside; through the first, the second leaves.
        {{{"d/", "", 'd'}, {"d/up", "", 'l', ".."}, {"x", "", 'l', "d/up/../../outside"}},
         "link \"x\" points outside the installation directory"},
        {{{"d/", "", 'd'}, {"d/up", "", 'l', ".."}, {"d/e/", "", 'd'}, {"d/e/top", "", 'l', "../up"},
          {"y", "", 'l', "d/e/top/.."}},
         "link \"y\" points outside the installation directory"},
        {{{"a", "", 'l', "b"}, {"b", "", 'l', "a"}, {"c", "", 'l', "a/x"}},
         "link \"b\" points outside the installation directory"},  // a loop
        // A link made later changes the way of one made before it.
        {{{"b/", "", 'd'}, {"a", "", 'l', "b/.."}, {"b", "", 'l', "."}},
         "link \"a\" points outside the installation directory"},
        // Far more than the component list announces (1 kbyte, with the margin).
        {{{"big", std::string(200 * 1024, '\0')}}, "unpacks to 201 kbytes, more than the 1 kbytes announced for it"},
    };
    // Each case goes into a second component behind a good one, and the evil component itself
    // starts with a good member, so the check is that refusal comes before anything at all is
    // written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // /etc is cleared on every pass so that what one case leaves cannot hide the next case's
        // outcome.
        fs::remove_all(root / "/etc");
        // A good component first: nothing at all is installed when any is refused.
        std::vector<Member> evil = {{"ok", "fine\n"}};
        evil.insert(evil.end(), c.members.begin(), c.members.end());
        const std::string archive = dir / "evil.tar";
        WriteFile(archive, Distribution({{"good.tar.Z", {{"good", "fine\n"}}}, {"evil.tar.Z", evil}}));
        auto p = Run({"-auto", "-d", archive});
        EXPECT_EQ(p->wait(), 1);
        // The error names the archive, then the component, then the problem, on one line of
        // stderr.
        EXPECT_EQ(p->err(), archive + ": evil.tar.Z: " + c.problem + "\n");
        EXPECT_EQ(Tree(root / "/etc/Qorvane"), std::vector<std::string>{});
        EXPECT_EQ(Tree(outside), std::vector<std::string>{});
        EXPECT_FALSE(Exists(dir / "planted"));
    }
}

// Links left by an earlier installation take part in resolving new ones: x → d/up/../../outside
// looks like "outside" when read as text, but d/up already leads to the suite directory, so it
// ends two levels above; and making b → "." turns the old a → b/.. into a way out of the suite, so
// the old link a is the one reported.
TEST_F(KtinstallTest, LinksOfAnEarlierInstallationAreFollowedToo)
{
    fs::create_directories(root / "/etc/Qorvane/d");
    fs::create_directories(root / "/etc/Qorvane/b");
    fs::create_symlink("..", root / "/etc/Qorvane/d/up");
    fs::create_symlink("b/..", root / "/etc/Qorvane/a");
    const std::string archive = dir / "suite.tar";
    struct Case {
        std::vector<Member> members;
        std::string link;
    } cases[] = {
        {{{"x", "", 'l', "d/up/../../outside"}}, "x"},  // through the old link
        {{{"b", "", 'l', "."}}, "a"},                   // the old link's way changed
    };
    for (const Case& c : cases) {
        WriteFile(archive, Distribution({{"basic.tar.Z", c.members}}));
        auto p = Run({"-auto", "-d", archive});
        EXPECT_EQ(p->wait(), 1);
        EXPECT_EQ(p->err(), archive + ": basic.tar.Z: link \"" + c.link + "\" points outside the installation directory\n");
    }
    // Neither refused link was made: x does not exist, and b is still the directory created above,
    // not a link.
    EXPECT_FALSE(fs::is_symlink(root / "/etc/Qorvane/x"));
    EXPECT_TRUE(fs::is_directory(root / "/etc/Qorvane/b"));
}

// A full file system: the write that fails ends the installation there,
// before anything is linked or copied. The file system is a small one of
// the installer's own (a private mount namespace).
TEST_F(KtinstallTest, FullDiskEndsTheInstallation)
{
    // The test is skipped when this system does not allow a private mount namespace.
    if (Process({"/usr/bin/unshare", "-m", "/bin/true"}).wait() != 0)
        GTEST_SKIP() << "no private mount namespace here";
    const std::string archive = dir / "suite.tar";
    // The component announces 4096 kbytes, so the size check passes, while its 2 MiB member (2 <<
    // 20 bytes) cannot fit on the 512 KiB file system mounted below.
    WriteFile(archive, Distribution({{"basic.tar.Z",
                                      {{"kinetrope", kEntryPointScript, 'x'},
                                       {"big", std::string(2 << 20, '\0')},
                                       {"after", "x\n"}},
                                      "Basic installation",
                                      4096}}));
    const std::string etc = root / "/etc";
    // Inside the new namespace the shell mounts a small tmpfs over the scratch /etc ($0) and then
    // execs the installer with its arguments ("$@"), so the mount affects only this process.
    Process p({"/usr/bin/unshare", "-m", "/bin/sh", "-c", "mount -t tmpfs -o size=512k qrvtest \"$0\" && exec \"$@\"", etc, kKtinstall,
               "-auto", "-d", archive},
              Process::Options{{root.env(), "DISPLAY"}});
    ASSERT_TRUE(p.wait(60s).has_value());
    EXPECT_EQ(p.wait(), 1);
    EXPECT_EQ(p.out(), "Qorvane AutoInstall\n");
    // The message must begin with the full path of the member whose write failed, followed by the
    // system's error text.
    EXPECT_EQ(p.err().find(etc + "/Qorvane/big: "), 0u) << p.err();
    EXPECT_NE(p.err().find("No space left on device"), std::string::npos) << p.err();
    EXPECT_FALSE(fs::is_symlink(root / "/bin/kinetrope")) << "nothing is linked after the failure";
}

// Before this install the suite holds old files: README.old and doc/manual.htm must be gone
// afterwards, doc/keep.txt must remain, and default.rc must end up with the contents of
// en_us/default.rc, not the shipped one.
TEST_F(KtinstallTest, ReinstallCleansOldPagesAndCopiesTheLocalesConfigurations)
{
    root.Write("/etc/Qorvane/README.old", "old\n");
    root.Write("/etc/Qorvane/doc/manual.htm", "old\n");
    root.Write("/etc/Qorvane/doc/keep.txt", "kept\n");
    root.Write("/etc/Qorvane/Xdaemon/rc/default.rc", "old default\n");
    const std::string archive = dir / "suite.tar";
    WriteFile(archive, Distribution({{"basic.tar.Z",
                                      {{"./", "", 'd'},
                                       {"README.Qorvane", "new\n"},
                                       {"Xdaemon/rc/default.rc", "shipped\n"},
                                       {"Xdaemon/rc/en_us/default.rc", "english\n"},
                                       {"lib/libx.so.1", "elf\n"},
                                       {"lib/libx.so", "", 'l', "libx.so.1"}}}}));
    auto p = Run({"-auto", "-d", archive});
    ASSERT_EQ(p->wait(), 0) << p->err();
    EXPECT_EQ(Tree(root / "/etc/Qorvane"),
              (std::vector<std::string>{"README.Qorvane", "Xdaemon", "Xdaemon/rc", "Xdaemon/rc/default.rc",
                                        "Xdaemon/rc/en_us", "Xdaemon/rc/en_us/default.rc", "doc", "doc/keep.txt",
                                        "lib", "lib/libx.so", "lib/libx.so.1"}));
    EXPECT_EQ(ReadFile(root / "/etc/Qorvane/Xdaemon/rc/default.rc"), "english\n");
    // /bin/kinetrope is linked only when the suite contains kinetrope.
    EXPECT_FALSE(Exists(root / "/bin/kinetrope")) << "this distribution has no entry point";
}

// The locale's files replace the installation's own, which root's tools
// read: never through a link an earlier installation left at the name. The
// refusal is reported and the other files are still copied.
TEST_F(KtinstallTest, LocaleFilesAreNeverCopiedThroughALink)
{
    const std::string victim = dir / "victim";
    WriteFile(victim, "victim\n");
    root.Link("/etc/Qorvane/Xdaemon/rc/cad.rc", victim);
    const std::string archive = dir / "suite.tar";
    WriteFile(archive, Distribution({{"basic.tar.Z",
                                      {{"Xdaemon/rc/en_us/cad.rc", "english cad\n"},
                                       {"Xdaemon/rc/en_us/default.rc", "english\n"}}}}));
    auto p = Run({"-auto", "-d", archive});
    // A refused locale file is reported on stderr but does not make the installation fail.
    EXPECT_EQ(p->wait(), 0) << p->err();
    EXPECT_EQ(p->err(), (root / "/etc/Qorvane/Xdaemon/rc/cad.rc") +
                            " is a symbolic link: left as it is, nothing is written through it\n");
    EXPECT_EQ(ReadFile(victim), "victim\n");
    EXPECT_TRUE(fs::is_symlink(root / "/etc/Qorvane/Xdaemon/rc/cad.rc"));
    EXPECT_EQ(ReadFile(root / "/etc/Qorvane/Xdaemon/rc/default.rc"), "english\n");
}

// EntryProblem returns a problem text for an entry that may not be unpacked and nothing for one
// that may: a symlink target resolves from the link's own directory (lib/a/b → ../../x stays
// inside, lib/out → ../../x does not), while a hard link target resolves from the installation
// root; ".." counts only as a whole path component, so a..b is fine, and empty targets and other
// entry kinds are refused.
TEST(ArchiveEntries, WhatMayBeUnpacked)
{
    using kti::EntryKind;
    struct Case {
        std::string name;
        EntryKind kind;
        std::string link;
        bool ok;
    } cases[] = {
        {"bin/kttest", EntryKind::File, "", true},
        {"./demos/", EntryKind::Directory, "", true},
        {"a..b/c", EntryKind::File, "", true},
        {"/etc/passwd", EntryKind::File, "", false},
        {"a/../../b", EntryKind::File, "", false},
        {"..", EntryKind::Directory, "", false},
        {"dev/null", EntryKind::Other, "", false},
        {"lib/libx.so", EntryKind::Symlink, "libx.so.1", true},
        {"lib/up", EntryKind::Symlink, "../bin/kttest", true},
        {"lib/a/b", EntryKind::Symlink, "../../x", true},
        {"lib/out", EntryKind::Symlink, "../../x", false},
        {"top", EntryKind::Symlink, "..", false},
        {"top", EntryKind::Symlink, "a/../../x", false},
        {"here", EntryKind::Symlink, ".", true},
        {"abs", EntryKind::Symlink, "/etc", false},
        {"empty", EntryKind::Symlink, "", false},
        {"hard", EntryKind::Hardlink, "bin/kttest", true},
        {"hard", EntryKind::Hardlink, "../x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!kti::EntryProblem(c.name, c.kind, c.link).has_value(), c.ok) << c.name << " -> " << c.link;
}

// Blank lines and leading spaces are skipped, quotes inside the description are kept, and a bare
// file name gives an empty description and 0 kbytes.
TEST(ComponentList, Lines)
{
    std::vector<kti::Component> list = kti::ParseComponents(
        "basic.tar.Z 812 2140 \"Basic installation\"\n\n  demos.tar.Z 1 2 \"Extra \"quoted\" demos\"\nbare\n");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].file, "basic.tar.Z");
    EXPECT_EQ(list[0].description, "Basic installation");
    EXPECT_EQ(list[0].unpackedKBytes, 2140u);
    EXPECT_EQ(list[1].description, "Extra \"quoted\" demos");
    EXPECT_EQ(list[2].file, "bare");
    EXPECT_EQ(list[2].description, "");
    EXPECT_EQ(list[2].unpackedKBytes, 0u) << "announces nothing: only the margin";
    std::string many;
    for (int i = 0; i < 12; i++)
        many += "c" + std::to_string(i) + " 1 1 \"x\"\n";
    // Twelve lines yield only kMaxComponents entries.
    EXPECT_EQ(kti::ParseComponents(many).size(), kti::kMaxComponents);
}

// ---- the window ----

int finished = -1;  // how the window ended the program; -1 while it runs

// Runs the installer's window in this process on a private X server; QRV_SYSROOT points the
// installation at the scratch root, and the exit callback writes finished, which is reset for
// every test because it is a global.
struct KtinstallWindow : KtinstallTest {
    Xvfb x;
    XtAppContext app = nullptr;
    Display* display = nullptr;
    Widget shell = nullptr;
    kti::Installation inst;

    KtinstallWindow()
    {
        setenv("QRV_SYSROOT", root.path().c_str(), 1);
        finished = -1;
    }
    // The application context exists only if Open ran, hence the check.
    ~KtinstallWindow() override
    {
        if (app)
            XtDestroyApplicationContext(app);
        unsetenv("QRV_SYSROOT");
    }
    // Xt gets an argv that holds only the program name; CreateGui receives the installation to
    // fill and a callback that records the exit status, and Open returns once the shell can be
    // seen.
    void Open(const std::string& archive, const std::string& resourceFile = "")
    {
        XtToolkitInitialize();
        app = XtCreateApplicationContext();
        char name[] = "Ktinstall";
        char* argv[] = {name, nullptr};
        int argc = 1;
        display = XtOpenDisplay(app, x.display().c_str(), name, "Ktinstall", nullptr, 0, &argc, argv);
        ASSERT_NE(display, nullptr);
        inst.source = archive;
        shell = kti::CreateGui(app, display, resourceFile, inst, [](int status) { finished = status; });
        ASSERT_TRUE(gui::Pump(app, [&] { return gui::Viewable(shell); }));
    }
    // Looks up a widget under the shell by a resource path such as "*source.Continue".
    Widget W(const std::string& path) { return gui::Find(shell, path); }
    bool Showing(const std::string& path) { return gui::Pump(app, [&] { return gui::Viewable(W(path)); }); }
    void Press(const std::string& path) { ASSERT_TRUE(gui::Click(app, W(path))); }
    void Answer(const std::string& dialog, unsigned char child)
    {
        ASSERT_TRUE(gui::Click(app, XmMessageBoxGetChild(W(dialog), child)));
    }
    // Replaces a field's text by typing, as a person would.
    void Retype(const std::string& path, const std::string& text)
    {
        Widget field = W(path);
        ASSERT_TRUE(gui::Click(app, field));
        for (size_t i = gui::Text(field).size(); i > 0; i--)
            gui::Key(app, display, "BackSpace");
        gui::Type(app, display, text);
        ASSERT_EQ(gui::Text(field), text);
    }
    void TypeDestination(const std::string& dest) { Retype("*source.DestText", dest); }  // never the real /usr
    // The archive opened, the scratch root's /usr chosen, on to the options screen.
    void ToOptions(const std::string& archive)
    {
        // The destination must already exist, otherwise the source screen shows "Bad directory"
        // instead of going on.
        fs::create_directories(root / "/usr");
        Open(archive);
        TypeDestination(root / "/usr");
        Press("*source.Continue");
        ASSERT_TRUE(Showing("*options"));
    }
    // Lets pending events settle first, then captures the top-left 800×200 pixels of the display.
    void Shot(const std::string& name)
    {
        gui::Settle(app);
        Screenshot(x.display(), name, 0, 0, 800, 200);
    }
};

// The script appends "kinetrope" and its arguments to entry-calls one level above its own
// directory; invoked as the scratch /bin/kinetrope, that file is the scratch root's /entry-calls.
const std::string kEntryPoint = "#!/bin/sh\necho \"kinetrope $*\" >> \"$(dirname \"$0\")/../entry-calls\"\n";

// Every file holds the version string, so a test can tell a new installation from an old one by
// reading any file.
std::vector<Part> Suite(const std::string& version)
{
    return {{"basic.tar.Z", {{"kinetroped", version, 'x'}, {"kinetrope", kEntryPoint, 'x'}, {"README.Qorvane", version}}},
            {"demos.tar.Z", {{"demos/ktpuzzle", version, 'x'}}, "Additional demos"},
            {"docs.tar.Z", {{"man/man1/kinetroped.1", version}}, "On-line Documentation"}};
}

// An archive without an install list brings an error dialog, and OK leaves the source screen up; a
// missing destination gives "Bad directory"; Cancel ends with status 0 and installs nothing.
TEST_F(KtinstallWindow, SourceScreenRefusesWhatCannotBeInstalled)
{
    WriteFile(dir / "plain.tar", Tar({{"README", "x"}}, false));
    Open(dir / "plain.tar");
    EXPECT_EQ(gui::Label(W("*source.Title")), "Qorvane Installation Program");
    EXPECT_EQ(gui::Text(W("*source.DestText")), "/usr");
    Press("*source.Continue");
    ASSERT_TRUE(Showing("*ErrorDialog"));
    EXPECT_EQ(gui::Message(W("*ErrorDialog")), "Error: " + (dir / "plain.tar") + "\nis not a valid Qorvane install file");
    Shot("ktinstall-bad-archive");
    Answer("*ErrorDialog", XmDIALOG_OK_BUTTON);
    EXPECT_EQ(finished, -1) << "the screen stays";

    WriteFile(dir / "suite.tar", Distribution(Suite("1")));
    Retype("*source.SourceText", dir / "suite.tar");
    TypeDestination(dir / "nowhere");
    Press("*source.Continue");
    ASSERT_TRUE(Showing("*ErrorDialog"));
    EXPECT_EQ(gui::Message(W("*ErrorDialog")), "Bad directory " + (dir / "nowhere"));
    EXPECT_TRUE(gui::Viewable(W("*source")));

    Press("*source.Cancel");
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(Exists(root / "/etc/Qorvane"));
}

TEST_F(KtinstallWindow, InstallsTheChosenComponentsAndLinksTheSuite)
{
    WriteFile(dir / "suite.tar", Distribution(Suite("1")));
    fs::create_directories(root / "/usr");
    Open(dir / "suite.tar");
    Shot("ktinstall-source");
    TypeDestination(root / "/usr");
    Press("*source.Continue");
    ASSERT_TRUE(Showing("*options"));
    EXPECT_FALSE(gui::Viewable(W("*source")));
    // The label reads "Basic Installation", not the list's "Basic installation", so it comes from
    // the program's own strings rather than from install/disk_req.
    EXPECT_EQ(gui::Label(W("*components.Basic")), "Basic Installation");
    EXPECT_EQ(gui::Label(W("*components.Demos")), "Additional demos");
    EXPECT_EQ(gui::Label(W("*components.Docs")), "On-line Documentation");
    Press("*components.Demos");
    EXPECT_FALSE(gui::Set(W("*components.Demos")));
    Shot("ktinstall-options");

    // Back and on again keeps nothing of the first visit but the choice of archive.
    Press("*options.Back");
    ASSERT_TRUE(Showing("*source"));
    Press("*source.Continue");
    ASSERT_TRUE(Showing("*options"));
    // Going back resets the options, so Demos is selected again, and this press clears it a second
    // time; the tree below accordingly has no demos directory.
    Press("*components.Demos");

    Press("*options.Continue");
    ASSERT_TRUE(gui::Pump(app, [] { return finished != -1; }, 30s));
    EXPECT_EQ(finished, 0);
    const std::string suite = root / "/usr/Qorvane";
    EXPECT_EQ(Tree(suite), (std::vector<std::string>{"README.Qorvane", "kinetrope", "kinetroped", "man", "man/man1",
                                                     "man/man1/kinetroped.1"}));
    EXPECT_EQ(fs::read_symlink(root / "/etc/Qorvane"), suite);
    EXPECT_EQ(fs::read_symlink(root / "/bin/kinetrope"), root / "/etc/Qorvane/kinetrope");
    // The only recorded call is one with no arguments.
    EXPECT_EQ(ReadFile(root / "/entry-calls"), "kinetrope \n") << "the entry point was run, as /bin/kinetrope";
}

// Cancel in the confirmation leaves the old files in place and the program running; after OK the
// installation starts from a timer, so right after answering the old file is still there.
TEST_F(KtinstallWindow, InstallingOverAnInstallationAsksFirst)
{
    fs::create_directories(root / "/usr/Qorvane");
    WriteFile(root / "/usr/Qorvane/kinetroped", "old");
    WriteFile(dir / "suite.tar", Distribution(Suite("new")));
    ToOptions(dir / "suite.tar");
    Press("*options.Continue");
    ASSERT_TRUE(Showing("*ConfirmDialog"));
    EXPECT_EQ(gui::Message(W("*ConfirmDialog")), "Installing over old Qorvane install.\nDo you wish to continue?");
    Shot("ktinstall-confirm");
    Answer("*ConfirmDialog", XmDIALOG_CANCEL_BUTTON);
    gui::Settle(app);
    EXPECT_EQ(ReadFile(root / "/usr/Qorvane/kinetroped"), "old");
    EXPECT_EQ(finished, -1);

    Press("*options.Continue");
    ASSERT_TRUE(Showing("*ConfirmDialog"));
    Answer("*ConfirmDialog", XmDIALOG_OK_BUTTON);
    EXPECT_EQ(ReadFile(root / "/usr/Qorvane/kinetroped"), "old") << "installing waits for the timer";
    ASSERT_TRUE(gui::Pump(app, [] { return finished != -1; }, 30s));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ReadFile(root / "/usr/Qorvane/kinetroped"), "new");
}

// The refusal is shown in a dialog and the program keeps running until OK, which ends it with
// status 1; nothing is planted and /etc/Qorvane is not created.
TEST_F(KtinstallWindow, ARefusedComponentIsShownAndEndsTheProgramWithAFailure)
{
    WriteFile(dir / "evil.tar", Distribution({{"basic.tar.Z", {{"../planted", "x"}}}}));
    ToOptions(dir / "evil.tar");
    Press("*options.Continue");
    ASSERT_TRUE(Showing("*ErrorDialog"));
    EXPECT_EQ(gui::Message(W("*ErrorDialog")),
              (dir / "evil.tar") + ": basic.tar.Z: member \"../planted\" leads out of the installation directory");
    EXPECT_EQ(finished, -1);
    Answer("*ErrorDialog", XmDIALOG_OK_BUTTON);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Exists(root / "/usr/planted"));
    EXPECT_FALSE(Exists(root / "/etc/Qorvane"));
}

// The resource file replaces the window's texts, and its KT_LOCALE_STR picks the de_de
// subdirectories: Xdaemon/rc/de_de/cad.rc becomes Xdaemon/rc/cad.rc, and res/de_de/Ktconfig and
// res/de_de/Ktroped are copied to the top of the suite.
TEST_F(KtinstallWindow, TheLocalesTextsAndFiles)
{
    WriteFile(dir / "Ktinstall.de_de", "Ktinstall.strings.KT_LOCALE_STR: de_de\n"
                                        "Ktinstall.strings.KT_TITLE_STR: Qorvane Installationsprogramm\n"
                                        "Ktinstall.strings.KT_SOURCE_STR: Quelle\n"
                                        "Ktinstall.strings.KT_DESTINATION_STR: Ziel\n"
                                        "Ktinstall.strings.KT_CANCEL_STR: Abbrechen\n"
                                        "Ktinstall.strings.KT_CONTINUE_STR: Weiter\n"
                                        "Ktinstall.strings.KT_DRVCOMP_STR: Grundinstallation\n");
    WriteFile(dir / "suite.tar",
              Distribution({{"basic.tar.Z",
                             {{"Xdaemon/rc/de_de/cad.rc", "deutsch\n"}, {"res/de_de/Ktconfig", "Ktconfig.strings.KTC_EXIT_STR: Ende\n"},
                              {"res/de_de/Ktroped", "Ktroped.strings.x: y\n"}}}}));
    fs::create_directories(root / "/usr");
    Open(dir / "suite.tar", dir / "Ktinstall.de_de");
    EXPECT_EQ(gui::Label(W("*source.SourceLabel")), "Quelle");
    Shot("ktinstall-source-de");
    TypeDestination(root / "/usr");
    Press("*source.Continue");
    ASSERT_TRUE(Showing("*options"));
    EXPECT_EQ(gui::Label(W("*components.Basic")), "Grundinstallation");
    Press("*options.Continue");
    ASSERT_TRUE(gui::Pump(app, [] { return finished != -1; }, 30s));
    EXPECT_EQ(ReadFile(root / "/etc/Qorvane/Xdaemon/rc/cad.rc"), "deutsch\n");
    EXPECT_EQ(ReadFile(root / "/etc/Qorvane/Ktconfig"), "Ktconfig.strings.KTC_EXIT_STR: Ende\n");
    EXPECT_TRUE(Exists(root / "/etc/Qorvane/Ktroped"));
}

// The toolkit would read "-d" as its own "-display"; the installer's options
// are its own, whatever the toolkit abbreviates.
TEST_F(KtinstallTest, OwnOptionsReachTheInstallerBeforeTheToolkit)
{
    Xvfb x;
    WriteFile(dir / "suite.tar", Distribution(Suite("1")));
    // "-d" with only an archive still brings the language question, so the "1" sent below answers
    // it; if the toolkit had taken "-d" as "-display", no window with this title would appear and
    // stderr would not be empty.
    Process p({kKtinstall, "-d", dir / "suite.tar"}, Process::Options{{root.env(), x.env()}, false, true});
    p.input("1\n");
    Display* d = XOpenDisplay(x.display().c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(WaitFor([&] { return FindTopWindow(d, "Qorvane Installation Program", "Ktinstall") != 0; })) << p.err();
    XCloseDisplay(d);
    p.kill();
    p.wait();
    EXPECT_EQ(p.err(), "");
}

// The language question appears unless "-res" is given; DISPLAY names a server that does not
// exist, so after the question every run ends with status 1 and the display error.
TEST_F(KtinstallTest, LanguageIsAskedWithFewArguments)
{
    const std::string question = "\n---------------------------------\n\n1.  English\n2.  Deutsch\n\n[1]:";
    struct Case {
        std::vector<std::string> args;
        bool asked;
    } cases[] = {
        {{}, true},
        {{"-d", "/nonexistent.tar"}, true},
        {{"-d", "/nonexistent.tar", "-res", "x"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{kKtinstall};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Process p(argv, Process::Options{{root.env(), "DISPLAY=:98765"}, false, true});
        p.input("2\n");
        p.closeInput();
        EXPECT_EQ(p.wait(), 1);
        EXPECT_EQ(p.out(), c.asked ? question : "") << c.args.size();
        EXPECT_EQ(p.err(), "Can't open display...exiting\n");
    }
}

}  // namespace
