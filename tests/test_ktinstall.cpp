// Ktinstall -auto on a scratch system root: the distribution archive made
// from this build's installed tree installs a suite whose daemon starts on
// the simulated device; hostile archives are refused and write nothing.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "harness.h"
#include "kti_archive.h"
#include "kti_components.h"
#include "ktsim.h"
#include "scratchroot.h"

using namespace qrvtest;
namespace fs = std::filesystem;

namespace {

const std::string kKtinstall = Program("Ktinstall");

// One member of a tar made by a test.
struct Member {
    Member(std::string n, std::string d, char k = 'f', std::string l = "")
        : name(std::move(n)), data(std::move(d)), kind(k), link(std::move(l))
    {
    }
    std::string name;
    std::string data;
    char kind;  // f file, d directory, l symbolic link, h hard link
    std::string link;
};

std::string Tar(const std::vector<Member>& members, bool compress)
{
    std::string out;
    std::unique_ptr<archive, int (*)(archive*)> a(archive_write_new(), archive_write_free);
    archive_write_set_format_ustar(a.get());
    if (compress)
        archive_write_add_filter_compress(a.get());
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
        archive_entry_set_perm(e, 0644);
        archive_entry_set_filetype(e, m.kind == 'd' ? AE_IFDIR : m.kind == 'l' ? AE_IFLNK : AE_IFREG);
        if (m.kind == 'l')
            archive_entry_set_symlink(e, m.link.c_str());
        if (m.kind == 'h')
            archive_entry_set_hardlink(e, m.link.c_str());
        archive_entry_set_size(e, m.kind == 'f' ? static_cast<la_int64_t>(m.data.size()) : 0);
        archive_write_header(a.get(), e);
        if (m.kind == 'f')
            archive_write_data(a.get(), m.data.data(), m.data.size());
        archive_entry_free(e);
    }
    archive_write_close(a.get());
    return out;
}

// A distribution of the given components (name, members), each listed in
// install/disk_req with the description "Basic installation".
std::string Distribution(const std::vector<std::pair<std::string, std::vector<Member>>>& components)
{
    std::vector<Member> outer{{"id", "Qorvane test\n"}};
    std::string list;
    for (const auto& [name, members] : components) {
        list += name + " 1 1 \"Basic installation\"\n";
        outer.push_back({name, Tar(members, true)});
    }
    outer.push_back({"install/disk_req", list});
    return Tar(outer, false);
}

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

struct KtinstallTest : ::testing::Test {
    ScratchRoot root;
    TempDir dir;

    KtinstallTest() { fs::create_directories(root / "/bin"); }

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
    static inline std::unique_ptr<TempDir> made;
    static std::string Archive() { return *made / "Qorvane.tar"; }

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

TEST_F(BuiltDistribution, AutoInstallLeavesAWorkingSuite)
{
    auto p = Run({"-auto", "-d", Archive()});
    ASSERT_EQ(p->wait(), 0) << p->err();
    EXPECT_EQ(p->out(), "Qorvane AutoInstall\n");
    EXPECT_EQ(p->err(), "");

    const std::string suite = root / "/etc/Qorvane";
    for (const char* file : {"kinetroped", "Ktconfig", "ktping", "man/man8/kinetroped.8", "Xdaemon/rc/default.rc"})
        EXPECT_TRUE(Exists(suite + "/" + file)) << file;
    EXPECT_EQ(fs::read_symlink(suite + "/kinetrope"), "Ktconfig");
    EXPECT_EQ(fs::read_symlink(root / "/bin/kinetrope"), root / "/etc/Qorvane/kinetrope");

    // The installed entry point runs (it finds its library) ...
    Process entry({root / "/bin/kinetrope", "disable"}, Process::Options{{root.env()}});
    EXPECT_EQ(entry.wait(), 0) << entry.err();
    EXPECT_EQ(entry.out(), "Can't kill running daemons\n");

    // ... and the installed daemon drives the device.
    Xvfb x;
    TempDir home;
    Ktsim sim(dir, "K520");
    Process daemon({suite + "/kinetroped", "-d", sim.link()},
                   Process::Options{{x.env(), "HOME=" + home.path(), root.env()}});
    EXPECT_TRUE(sim.waitReceived("BCcCcA\r")) << daemon.err();
}

// ---- archives made by the tests ----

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        fs::remove_all(root / "/etc");
        // A good component first: nothing at all is installed when any is refused.
        std::vector<Member> evil = {{"ok", "fine\n"}};
        evil.insert(evil.end(), c.members.begin(), c.members.end());
        const std::string archive = dir / "evil.tar";
        WriteFile(archive, Distribution({{"good.tar.Z", {{"good", "fine\n"}}}, {"evil.tar.Z", evil}}));
        auto p = Run({"-auto", "-d", archive});
        EXPECT_EQ(p->wait(), 1);
        EXPECT_EQ(p->err(), archive + ": evil.tar.Z: " + c.problem + "\n");
        EXPECT_EQ(Tree(root / "/etc/Qorvane"), std::vector<std::string>{});
        EXPECT_EQ(Tree(outside), std::vector<std::string>{});
        EXPECT_FALSE(Exists(dir / "planted"));
    }
}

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
    EXPECT_FALSE(Exists(root / "/bin/kinetrope")) << "this distribution has no entry point";
}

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

TEST(ComponentList, Lines)
{
    std::vector<kti::Component> list = kti::ParseComponents(
        "basic.tar.Z 812 2140 \"Basic installation\"\n\n  demos.tar.Z 1 2 \"Extra \"quoted\" demos\"\nbare\n");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].file, "basic.tar.Z");
    EXPECT_EQ(list[0].description, "Basic installation");
    EXPECT_EQ(list[1].description, "Extra \"quoted\" demos");
    EXPECT_EQ(list[2].file, "bare");
    EXPECT_EQ(list[2].description, "");
    std::string many;
    for (int i = 0; i < 12; i++)
        many += "c" + std::to_string(i) + " 1 1 \"x\"\n";
    EXPECT_EQ(kti::ParseComponents(many).size(), kti::kMaxComponents);
}

}  // namespace
