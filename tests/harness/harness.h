// SPDX-License-Identifier: MIT
// Test harness: scratch directories, real processes with captured output,
// a private Xvfb per test, pseudo-terminal pairs, and waiting for conditions
// with deadlines. Nothing here is shared between tests, so they can run in
// parallel.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qrvtest {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Polls the condition until it holds or the deadline passes.
bool WaitFor(const std::function<bool()>& condition, Millis timeout = 10s);

// Path of one of the suite's programs in the build tree.
std::string Program(const std::string& name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool Exists(const std::string& path);

// The names of a directory's entries, sorted; none when it does not exist.
std::vector<std::string> FileNames(const std::string& dir);

// While it lives, this process may not make a file grow past `bytes`: a
// write that would fails (EFBIG) instead of raising SIGXFSZ. For making a
// save fail part way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long old_[2];
};

// A directory removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A program running as a child process, with standard output and error
// written to files. It is killed when the object goes.
class Process {
public:
    struct Options {
        // "NAME=value" entries that replace or add to this process's
        // environment; "NAME" alone removes NAME.
        std::vector<std::string> env;
        // Stop the child before exec until release(): lets a test prepare
        // something that depends on the child's process id.
        bool hold = false;
        // Give the child a pipe as standard input, fed with input().
        bool input = false;
    };

    explicit Process(std::vector<std::string> argv);
    Process(std::vector<std::string> argv, Options options);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    void release();
    bool running();
    // The exit status (0-255), or 128 + signal number for a killed child;
    // nullopt if it is still running at the deadline.
    std::optional<int> wait(Millis timeout = 20s);
    void kill(int signal = 15);
    // Writes to the child's standard input; closeInput() ends it.
    void input(const std::string& text);
    void closeInput();
    std::string out() const;
    std::string err() const;

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int gate_ = -1;
    int input_ = -1;
    std::optional<int> status_;
};

// A private X server on a display number it chose itself. It keeps its
// state when its last client goes, unless asked to reset then as a server
// does by default.
class Xvfb {
public:
    explicit Xvfb(bool resetWhenIdle = false);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }
    std::string env() const { return "DISPLAY=" + display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A pseudo-terminal pair: programs open slavePath() as their serial port; the
// test plays the device on master().
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    int master() const { return master_; }
    const std::string& slavePath() const { return slave_; }
    // What the program has written: waits until at least `count` bytes have
    // come or the deadline passes, and takes everything available by then.
    std::string read(size_t count, Millis timeout = 5s);
    void write(const std::string& bytes);

private:
    int master_ = -1;
    int slaveKeep_ = -1;  // keeps the slave side alive between program opens
    std::string slave_;
};

}  // namespace qrvtest
