// SPDX-License-Identifier: MIT
#include "demolist.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ktlauncher {

namespace {

// Names a demo may have: the suite's demos begin with "kt"; the city
// fly-through is the one demo that does not.
constexpr std::array<std::string_view, 2> kDemoPrefixes = {"kt", "skyglide"};

bool DemoName(std::string_view name)
{
    for (std::string_view p : kDemoPrefixes)
        if (name.starts_with(p))
            return true;
    return false;
}

}  // namespace

// Words are read as "%s" reads them: between white space.
constexpr const char* kSpace = " \t\n\v\f\r";

std::vector<LButton> ParseListing(std::string_view listing, const ListOptions& o)
{
    // ls -F marks an executable file with '*' and a directory with '/'.
    const char mark = o.tree ? '/' : '*';
    std::vector<LButton> buttons;
    size_t at = 0;
    while (static_cast<int>(buttons.size()) < kMaxDemos) {
        at = listing.find_first_not_of(kSpace, at);
        if (at == std::string_view::npos)
            break;
        size_t end = listing.find_first_of(kSpace, at);
        std::string_view word = listing.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end;
        size_t cut = word.find(mark);
        if (!DemoName(word) || cut == std::string_view::npos)
            continue;
        std::string name(word.substr(0, cut));
        if (name == o.self)
            continue;
        LButton b;
        b.name = name;
        if (!o.dir.empty())
            b.path = o.dir + "/";
        if (o.tree)
            b.path += name + "/bin/" + o.platform + "/";
        b.path += name;
        buttons.push_back(b);
        if (end == std::string_view::npos)
            break;
    }
    LButton quit;
    quit.name = kQuit;
    buttons.push_back(quit);
    return buttons;
}

bool RunListing(const std::string& dir, std::string& out)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv = {const_cast<char*>("ls"), const_cast<char*>("-F")};
    // With a slash, a link to the directory (/etc/Qorvane/demos in the
    // Debian packages) is listed through, not shown as a link.
    std::string target = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    if (!target.empty()) {
        argv.push_back(const_cast<char*>("--"));
        argv.push_back(target.data());
    }
    argv.push_back(nullptr);
    pid_t pid;
    const int failed = posix_spawn(&pid, kLs, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        close(fds[0]);
        return false;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace ktlauncher
