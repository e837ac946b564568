// SPDX-License-Identifier: MIT
#include "harness.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The calling process's environment, which MergedEnvironment copies as the base for every child.
extern char** environ;

namespace qrvtest {

namespace {

// Turns a failed system call into an exception carrying errno's text, so it must be called while
// errno still holds that call's code.
[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// In a child just forked by `parent`: a test that dies without running its
// destructors (a sanitizer's abort, a crash) takes its servers and programs
// with it instead of leaving them running. SIGTERM lets an X server remove
// its lock file.
void EndWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between fork and prctl, the death signal will never come; getppid then no
    // longer matches, and the child leaves at once with 127.
    if (getppid() != parent)
        _exit(127);
}

// Starts from a copy of this process's environment. Each change first removes every entry with its
// name, so no duplicates pile up, and then adds itself if it has an '=': {"DISPLAY=:5"} replaces
// DISPLAY, and {"HOME"} drops HOME.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
        env.emplace_back(*e);
    for (const std::string& change : changes) {
        std::string name = change.substr(0, change.find('='));
        // Matching the name plus '=' keeps "PATH" from also removing "PATHEXT".
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos)
            env.push_back(change);
    }
    return env;
}

// The pointers point into `strings`, which must stay unchanged while the result is used; the
// trailing null ends the lists that execve takes.
std::vector<char*> CStrings(std::vector<std::string>& strings)
{
    std::vector<char*> v;
    for (std::string& s : strings)
        v.push_back(s.data());
    v.push_back(nullptr);
    return v;
}

// Gives one number for a waitpid status: the exit code (0-255), or 128 + the signal, so SIGKILL
// (9) gives 137.
int StatusOf(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    return 128 + WTERMSIG(raw);
}

}  // namespace

// The condition is tested before the clock, so a condition that already holds returns true even
// with a zero timeout; otherwise it is polled every 5 ms.
bool WaitFor(const std::function<bool()>& condition, Millis timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

std::vector<std::string> FileNames(const std::string& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code form turns a missing or unreadable directory into an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Both the soft and hard limits are saved for the destructor. SIGXFSZ is ignored, so a write past
// the limit returns EFBIG instead of ending the process. Only the soft limit is lowered.
FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    old_[0] = old.rlim_cur;
    old_[1] = old.rlim_max;
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit old{old_[0], old_[1]};
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
}

std::string Program(const std::string& name)
{
    // QRV_BIN_DIR is a macro giving the directory of the built programs.
    return std::string(QRV_BIN_DIR) + "/" + name;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // One check after writing covers both a failed open and a failed write.
    if (!out)
        Fail("cannot write " + path);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    // lstat looks at a symbolic link itself, so a dangling link still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp fills in the X's in place, so pattern
    // then holds the path it made.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qrvtest.XXXXXX";
    if (!mkdtemp(pattern.data()))
        Fail("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

Process::Process(std::vector<std::string> argv) : Process(std::move(argv), Options{}) {}

Process::Process(std::vector<std::string> argv, Options options)
{
    // Everything the child needs (argv, environment, output paths) is built before fork, so
    // between fork and exec the child makes only system calls.
    std::vector<std::string> env = MergedEnvironment(options.env);
    std::vector<char*> cargv = CStrings(argv);
    std::vector<char*> cenv = CStrings(env);
    std::string outPath = dir_ / "stdout", errPath = dir_ / "stderr";

    // The child blocks reading gate until release() closes the parent's end and the read returns
    // end of file; feed becomes the child's standard input.
    int gate[2] = {-1, -1}, feed[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe ends out of the exec'd program; the end that dup2 puts on
    // descriptor 0 is a fresh descriptor without that flag, so it survives.
    if (options.hold && pipe2(gate, O_CLOEXEC) != 0)
        Fail("pipe");
    if (options.input && pipe2(feed, O_CLOEXEC) != 0)
        Fail("pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0)
        Fail("fork");
    if (pid_ == 0) {
        EndWithParent(parent);
        if (options.hold) {
            char c;
            close(gate[1]);
            while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
            }
        }
        int in = options.input ? feed[0] : open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setpgid(0, 0);  // its own group, so that kill() reaches what it starts
        // execve does not search PATH, so argv[0] must be a path, as Program() gives.
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    // The parent closes the child's ends, so that the child sees end of file as soon as the
    // parent's own end is closed.
    if (options.hold) {
        close(gate[0]);
        gate_ = gate[1];
    }
    if (options.input) {
        close(feed[0]);
        input_ = feed[1];
    }
}

// The gate is released and stdin closed first, so a held child can go on and a reading child can
// finish. A child still running after that is killed and reaped within 5 s.
Process::~Process()
{
    release();
    closeInput();
    if (running()) {
        kill(SIGKILL);
        wait(5s);
    }
}

void Process::release()
{
    if (gate_ >= 0) {
        close(gate_);
        gate_ = -1;
    }
}

bool Process::running()
{
    // Once reaped, the status is kept, because a pid can be waited on only once; a failed fork
    // (pid -1) counts as not running.
    if (status_ || pid_ <= 0)
        return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = StatusOf(raw);
        return false;
    }
    return true;
}

// Returns status_, which stays nullopt when the child is still running at the deadline.
std::optional<int> Process::wait(Millis timeout)
{
    WaitFor([&] { return !running(); }, timeout);
    return status_;
}

void Process::kill(int signal)
{
    // A child already reaped is not signalled, since its pid may belong to another process by
    // then.
    if (running())
        ::kill(pid_, signal);
}

void Process::input(const std::string& text)
{
    size_t done = 0;
    // Partial writes advance done and EINTR retries, so all of the text goes; without a pipe, or
    // after closeInput(), nothing is written.
    while (input_ >= 0 && done < text.size()) {
        ssize_t n = ::write(input_, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR)
            Fail("write to child");
        if (n > 0)
            done += static_cast<size_t>(n);
    }
}

void Process::closeInput()
{
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

// Read from the files on every call, so each call shows what the child has written so far.
std::string Process::out() const { return ReadFile(dir_ / "stdout"); }
std::string Process::err() const { return ReadFile(dir_ / "stderr"); }

// With -displayfd 3, Xvfb picks a free display number and writes it, then a newline, to descriptor
// 3, which is the write end of this pipe.
Xvfb::Xvfb(bool resetWhenIdle)
{
    int fds[2];
    if (pipe(fds) != 0)
        Fail("pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0)
        Fail("fork");
    if (pid_ == 0) {
        EndWithParent(parent);
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // If the pipe's write end already is 3, dup2 then close would close it, so it is moved
        // only when it is elsewhere.
        if (fds[1] != 3) {
            dup2(fds[1], 3);
            close(fds[1]);
        }
        setpgid(0, 0);
        // With resetWhenIdle, the null ends the argument list before "-noreset".
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
               resetWhenIdle ? static_cast<char*>(nullptr) : "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + 30s;
    // Reads until a newline comes, for up to 30 s. A read of 0 (Xvfb exited and closed the pipe)
    // stops early.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[32];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    // Without a whole line, the server is killed and reaped before the throw, so none is left
    // running.
    if (number.find('\n') == std::string::npos) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    // "17\n" gives ":17".
    display_ = ":" + number.substr(0, number.find('\n'));
}

Xvfb::~Xvfb()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

PtyPair::PtyPair()
{
    // grantpt and unlockpt must succeed before the slave side can be opened. O_CLOEXEC keeps the
    // descriptor out of programs started with Process.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        Fail("posix_openpt");
    slave_ = ptsname(master_);
    slaveKeep_ = open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeep_ < 0)
        Fail("open " + slave_);
    // Non-blocking, so read() drains what is there and returns at once when nothing is.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    close(slaveKeep_);
    close(master_);
}

// All data already available is drained first. It returns once `count` bytes are in or the time is
// up, so it may return more than count; otherwise it waits on poll for at most 50 ms and tries
// again.
std::string PtyPair::read(size_t count, Millis timeout)
{
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        char buf[4096];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<size_t>(n));
            continue;
        }
        auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (got.size() >= count || left.count() <= 0)
            return got;
        pollfd p{master_, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    }
}

void PtyPair::write(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        // The master is non-blocking, so EAGAIN (a full buffer) retries at once, and this loop
        // spins until the program reads.
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            Fail("write to pty");
        if (n > 0)
            done += static_cast<size_t>(n);
    }
}

}  // namespace qrvtest
