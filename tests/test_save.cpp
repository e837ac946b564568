// SPDX-License-Identifier: MIT
// Saving a file the way people keep their configurations: behind symbolic
// and hard links, owned by someone else, in a directory they cannot write,
// on a disk that fills up. Each save runs in a child process that may take
// the identity of "nobody", a umask and a file size limit of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "tlconfig.h"
#include "tlsave.h"

using namespace qrvtest;

namespace {

// Every file a test prepares holds kOld, and every save writes kNew or a variant of it, so reading
// a file shows whether a save reached it.
const std::string kOld = "the user's settings\n";
const std::string kNew = "[VERSION]\nVERSION = 5.1\n";

struct Who {
    const char* name;
    uid_t uid;
    gid_t gid;
};
const Who kRoot{"root", 0, 0};
// Falls back to fixed IDs when the password database has no "nobody" entry.
Who Nobody()
{
    const passwd* pw = getpwnam("nobody");
    return pw ? Who{"nobody", pw->pw_uid, pw->pw_gid} : Who{"nobody", 65534, 65534};
}

// Forks, so that the identity, umask and size limit change only the child. A result r comes back
// as the exit status r + 50 and is turned back by subtracting 50, so results from -50 to 205
// survive the 8-bit status. Setup failures 100 and 101 come back as 50 and 51, and a child ended
// by a signal gives -100.
struct Save {
    Who who = kRoot;
    mode_t mask = 022;
    rlim_t sizeLimit = RLIM_INFINITY;

    int operator()(const std::string& path, const std::string& text) const
    {
        pid_t pid = fork();
        if (pid == 0) {
            // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of
            // killing the child.
            signal(SIGXFSZ, SIG_IGN);
            umask(mask);
            rlimit limit{sizeLimit, sizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(100);
            // Groups are dropped and the gid set before the uid, because a process that is no
            // longer root cannot change its groups afterwards.
            if (who.uid != 0 && (setgroups(0, nullptr) != 0 || setgid(who.gid) != 0 || setuid(who.uid) != 0))
                _exit(101);
            // _exit keeps the child from running the parent's exit handlers and test framework
            // teardown.
            _exit(TlSaveFile(path.c_str(), text) + 50);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) - 50 : -100;
    }
};

std::string Dir(const TempDir& top, const std::string& name, const Who& owner, mode_t mode = 0755)
{
    std::string path = top / name;
    std::filesystem::create_directories(path);
    EXPECT_EQ(chown(path.c_str(), owner.uid, owner.gid), 0);
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return path;
}

void File(const std::string& path, const Who& owner, mode_t mode, const std::string& text = kOld)
{
    WriteFile(path, text);
    EXPECT_EQ(chown(path.c_str(), owner.uid, owner.gid), 0);
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
}

// follow chooses stat or lstat; lstat reports the link itself, which is how the tests see that a
// link is still a link.
struct stat Stat(const std::string& path, bool follow = true)
{
    struct stat st {};
    EXPECT_EQ(follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st), 0) << path;
    return st;
}

// What a directory holds, so that a stray temporary file shows.
std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Every test changes file owners, so it is skipped without root. top is opened to 0755 so that a
// child running as nobody can reach the files beneath it.
struct SafeSave : ::testing::Test {
    TempDir top;
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "changes owners; needs root";
        ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
    }
};

// Dotfiles kept in a repository and linked into the home, by either user.
TEST_F(SafeSave, LinksStayLinks)
{
    for (const Who& who : {kRoot, Nobody()}) {
        SCOPED_TRACE(who.name);
        TempDir scratch;
        ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
        std::string home = Dir(scratch, "home", who), repo = Dir(scratch, "repo", who);
        File(repo + "/app.rc", who, 0644);
        // Relative targets, resolved from home, so they lead into repo; new.rc's target does not
        // exist yet.
        ASSERT_EQ(symlink("../repo/app.rc", (home + "/app.rc").c_str()), 0);
        ASSERT_EQ(symlink("../repo/new.rc", (home + "/new.rc").c_str()), 0);  // dangling
        ASSERT_EQ(link((repo + "/app.rc").c_str(), (home + "/hard.rc").c_str()), 0);

        // The save writes through the link: app.rc stays a symlink, the repo file gets the text,
        // and hard.rc, which shares the repo file's inode, sees it too.
        ASSERT_EQ(Save{who}(home + "/app.rc", kNew), TL_OK);
        EXPECT_TRUE(S_ISLNK(Stat(home + "/app.rc", false).st_mode));
        EXPECT_EQ(ReadFile(repo + "/app.rc"), kNew);
        EXPECT_EQ(ReadFile(home + "/hard.rc"), kNew) << "the link shares the new file";

        // A dangling link is followed as well: its missing target gets created, and the link stays
        // in place.
        ASSERT_EQ(Save{who}(home + "/new.rc", kNew), TL_OK);
        EXPECT_TRUE(S_ISLNK(Stat(home + "/new.rc", false).st_mode));
        EXPECT_EQ(ReadFile(repo + "/new.rc"), kNew);

        // Saving by the hard-link name keeps both names on one inode, with a link count of 2 and
        // the owner unchanged.
        ASSERT_EQ(Save{who}(home + "/hard.rc", kOld), TL_OK);
        struct stat a = Stat(repo + "/app.rc"), b = Stat(home + "/hard.rc");
        EXPECT_EQ(a.st_ino, b.st_ino);
        EXPECT_EQ(a.st_nlink, 2u);
        EXPECT_EQ(ReadFile(repo + "/app.rc"), kOld);
        EXPECT_EQ(Stat(repo + "/app.rc").st_uid, who.uid);

        // Only the files the test made remain, so no temporary file was left behind.
        EXPECT_EQ(Names(home), (std::vector<std::string>{"app.rc", "hard.rc", "new.rc"}));
        EXPECT_EQ(Names(repo), (std::vector<std::string>{"app.rc", "new.rc"}));
    }
}

TEST_F(SafeSave, KeepsOwnerGroupAndMode)
{
    const Who nobody = Nobody();
    // Root saving a user's own file.
    std::string file = top / "users.rc";
    File(file, nobody, 0640);
    // Root saves a file owned by nobody with mode 0640, and the uid, gid and mode all stay as they
    // were.
    ASSERT_EQ(Save{}(file, kNew), TL_OK);
    struct stat st = Stat(file);
    EXPECT_EQ(st.st_uid, nobody.uid);
    EXPECT_EQ(st.st_gid, nobody.gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(file), kNew);

    // A user who may write root's file but cannot give a new one root as its
    // owner: the save says so and the file stays root's, with its old bytes.
    std::string dir = Dir(top, "shared", nobody);
    File(dir + "/roots.rc", kRoot, 0666);
    // The directory belongs to nobody, so a new file can be made there, but nobody cannot give it
    // root as its owner. The save reports that, and the directory keeps only the old file.
    EXPECT_EQ(Save{nobody}(dir + "/roots.rc", kNew), TL_OWNER_ERROR);
    EXPECT_EQ(Stat(dir + "/roots.rc").st_uid, 0u);
    EXPECT_EQ(ReadFile(dir + "/roots.rc"), kOld);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"roots.rc"});
}

TEST_F(SafeSave, NewFilesFollowTheUmask)
{
    struct Case {
        mode_t mask, mode;
    } cases[] = {{077, 0600}, {022, 0644}, {002, 0664}, {0, 0666}};
    for (const Case& c : cases) {
        std::string file = top / ("mask" + std::to_string(c.mask));
        ASSERT_EQ((Save{kRoot, c.mask})(file, kNew), TL_OK);
        EXPECT_EQ(Stat(file).st_mode & 07777, c.mode) << std::oct << c.mask;
    }
}

// A file the user may write in a directory the user may not.
TEST_F(SafeSave, ReadOnlyDirectoryRewritesInPlace)
{
    // The directory is root's with mode 0755, so nobody cannot create a file beside mine.rc and
    // the save must rewrite it in place, keeping its inode.
    const Who nobody = Nobody();
    std::string dir = Dir(top, "etc", kRoot);
    File(dir + "/mine.rc", nobody, 0644);
    File(dir + "/roots.rc", kRoot, 0644);
    ino_t inode = Stat(dir + "/mine.rc").st_ino;

    const std::string longer = kOld + kOld + kOld;
    // The longer text first and the shorter one after it, so that leftover bytes would show if the
    // file were not cut.
    ASSERT_EQ(Save{nobody}(dir + "/mine.rc", longer), TL_OK);
    EXPECT_EQ(ReadFile(dir + "/mine.rc"), longer);
    ASSERT_EQ(Save{nobody}(dir + "/mine.rc", kNew), TL_OK);
    EXPECT_EQ(ReadFile(dir + "/mine.rc"), kNew) << "cut to the new length";
    EXPECT_EQ(Stat(dir + "/mine.rc").st_ino, inode);

    // Root's 0644 file cannot be written by nobody, and new.rc cannot be created, so both fail and
    // the directory keeps the same two names.
    EXPECT_EQ(Save{nobody}(dir + "/roots.rc", kNew), TL_FILE_ERROR);
    EXPECT_EQ(ReadFile(dir + "/roots.rc"), kOld);
    EXPECT_EQ(Save{nobody}(dir + "/new.rc", kNew), TL_FILE_ERROR);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"mine.rc", "roots.rc"}));
}

// The disk fills up: whichever way the save goes, the old bytes stay and no
// temporary file is left.
TEST_F(SafeSave, FullDiskKeepsTheOldBytes)
{
    // 10000 bytes against a size limit of 4096 makes every one of these saves fail partway through
    // writing.
    const Who nobody = Nobody();
    const std::string big(10000, 'x');
    std::string plain = Dir(top, "plain", kRoot), links = Dir(top, "links", kRoot),
                ro = Dir(top, "ro", kRoot);
    File(plain + "/a.rc", kRoot, 0644);
    File(links + "/target.rc", kRoot, 0644);
    ASSERT_EQ(symlink("target.rc", (links + "/sym.rc").c_str()), 0);
    File(links + "/twin.rc", kRoot, 0644);
    ASSERT_EQ(link((links + "/twin.rc").c_str(), (links + "/twin2.rc").c_str()), 0);
    File(ro + "/mine.rc", nobody, 0644);

    struct Case {
        const char* how;
        std::string path, target;
        Who who;
    } cases[] = {
        {"replaced", plain + "/a.rc", plain + "/a.rc", kRoot},
        {"through a link", links + "/sym.rc", links + "/target.rc", kRoot},
        {"hard link in place", links + "/twin.rc", links + "/twin2.rc", kRoot},
        {"read-only directory in place", ro + "/mine.rc", ro + "/mine.rc", nobody},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((Save{c.who, 022, 4096})(c.path, big), TL_FILE_ERROR) << c.how;
        // For the hard-link case the file read is the other name of the same inode.
        EXPECT_EQ(ReadFile(c.target), kOld) << c.how;
    }
    EXPECT_EQ(Names(plain), std::vector<std::string>{"a.rc"});
    EXPECT_EQ(Names(links), (std::vector<std::string>{"sym.rc", "target.rc", "twin.rc", "twin2.rc"}));
    EXPECT_EQ(Names(ro), std::vector<std::string>{"mine.rc"});
}

// A FIFO, a symlink that points to itself, and a path under directories that do not exist each
// fail with a file error.
TEST_F(SafeSave, RefusesWhatIsNotAFile)
{
    std::string fifo = top / "fifo.rc", loop = top / "loop.rc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop.rc", loop.c_str()), 0);
    EXPECT_EQ(Save{}(fifo, kNew), TL_FILE_ERROR);
    EXPECT_EQ(Save{}(loop, kNew), TL_FILE_ERROR);
    EXPECT_EQ(Save{}(top / "no/such/dir.rc", kNew), TL_FILE_ERROR);
}

}  // namespace
