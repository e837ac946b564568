// SPDX-License-Identifier: MIT
// The daemon's reporting: when it writes, where, and that it never writes
// through a link planted at a log file's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "context.h"
#include "harness.h"
#include "udctl.h"

using namespace qrvtest;

namespace {

// Captures what the daemon writes to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() : saved_(dup(2))
    {
        fflush(stderr);
        int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture() { restore(); }
    std::string text()
    {
        restore();
        return ReadFile(path_);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    TempDir dir_;
    std::string path_ = dir_ / "stderr";
    int saved_;
};

struct LoggingTest : ::testing::Test {
    UdCtlData saved = udCtlData;
    DaemonOptions savedOptions = daemonContext.options;
    void TearDown() override
    {
        udCtlData = saved;
        daemonContext.options = savedOptions;
    }
};

TEST_F(LoggingTest, SilentUnlessSwitchedOn)
{
    daemonContext.options.debug = false;
    udCtlData.errorsEnabled = 0;
    udCtlData.logToFile = 0;
    StderrCapture capture;
    EXPECT_STREQ(UdCtlLogMessage("quiet"), "quiet");
    UdCtlErrorMessage("quiet too");
    UdCtlLogf("%s", "quiet");
    EXPECT_EQ(capture.text(), "");
}

TEST_F(LoggingTest, EachRoutineHasItsSwitch)
{
    udCtlData.logToFile = 0;
    daemonContext.options.debug = true;
    udCtlData.errorsEnabled = 0;
    {
        StderrCapture capture;
        UdCtlLogMessage("message");
        UdCtlErrorMessage("error");
        EXPECT_EQ(capture.text(), "message\n");
    }
    daemonContext.options.debug = false;
    udCtlData.errorsEnabled = 1;
    StderrCapture capture;
    UdCtlLogMessage("message");
    UdCtlErrorf("error %d", 7);
    EXPECT_EQ(capture.text(), "error 7\n");
}

// The journal takes each line of its stream as an entry: a message's own
// trailing newline ends its entry and makes no empty one, and each line of a
// message keeps the message's priority. Standard error and the files in /tmp
// keep the message's bytes as they are.
TEST_F(LoggingTest, JournalEntriesEndAtTheMessagesOwnNewline)
{
    struct Case {
        const char* message;
        const char* journal;
        const char* plain;
    } cases[] = {
        {"line", "<7>line\n", "line\n"},
        {"line\n", "<7>line\n", "line\n\n"},
        {"one\ntwo\n", "<7>one\n<7>two\n", "one\ntwo\n\n"},
        {"one\n\ntwo", "<7>one\n<7>two\n", "one\n\ntwo\n"},
        {"\n", "", "\n\n"},
    };
    daemonContext.options.debug = true;
    udCtlData.logToFile = 0;
    for (const Case& c : cases) {
        {
            UdCtlLogToJournal(true);
            StderrCapture capture;
            UdCtlLogMessage(c.message);
            UdCtlLogToJournal(false);
            EXPECT_EQ(capture.text(), c.journal) << c.message;
        }
        StderrCapture capture;
        UdCtlLogMessage(c.message);
        EXPECT_EQ(capture.text(), c.plain) << c.message;
    }
    // The log file of a daemon started by init, byte for byte as well.
    udCtlData.logToFile = 1;
    const std::string file = "/tmp/ktrope.txt." + std::to_string(getpid());
    unlink(file.c_str());
    UdCtlLogMessage("one\ntwo\n");
    EXPECT_EQ(ReadFile(file), "one\ntwo\n\n");
    unlink(file.c_str());
}

TEST(LogFile, AppendsLinesToAPrivateFile)
{
    TempDir dir;
    std::string path = dir / "ktrope.txt";
    ASSERT_TRUE(UdCtlAppendLogLine(path.c_str(), "one"));
    ASSERT_TRUE(UdCtlAppendLogLine(path.c_str(), "two"));
    EXPECT_EQ(ReadFile(path), "one\ntwo\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LogFile, RefusesLinksAndOtherFiles)
{
    TempDir dir;
    std::string target = dir / "victim";
    WriteFile(target, "precious\n");
    std::string link = dir / "ktrope.txt";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(UdCtlAppendLogLine(link.c_str(), "through the link"));
    EXPECT_EQ(ReadFile(target), "precious\n");

    std::string dangling = dir / "ktrope.user";
    ASSERT_EQ(symlink((dir / "created-through-link").c_str(), dangling.c_str()), 0);
    EXPECT_FALSE(UdCtlAppendLogLine(dangling.c_str(), "x"));
    EXPECT_FALSE(Exists(dir / "created-through-link"));

    std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(UdCtlAppendLogLine(fifo.c_str(), "x"));  // and does not hang
}

// A log file in a world-writable directory could be prepared by anyone:
// one that belongs to another user, or has a second name, is not written.
TEST(LogFile, RefusesFilesOfOthersAndFilesWithTwoNames)
{
    TempDir dir;
    std::string twice = dir / "ktrope.txt", other = dir / "elsewhere";
    WriteFile(twice, "keep\n");
    ASSERT_EQ(link(twice.c_str(), other.c_str()), 0);
    EXPECT_FALSE(UdCtlAppendLogLine(twice.c_str(), "x"));
    EXPECT_EQ(ReadFile(other), "keep\n");

    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    std::string theirs = dir / "ktrope.user";
    WriteFile(theirs, "theirs\n");
    ASSERT_EQ(chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_FALSE(UdCtlAppendLogLine(theirs.c_str(), "x"));
    EXPECT_EQ(ReadFile(theirs), "theirs\n");
}

}  // namespace
