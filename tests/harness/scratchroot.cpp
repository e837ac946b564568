// SPDX-License-Identifier: MIT
#include "scratchroot.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace qrvtest {

namespace fs = std::filesystem;

ScratchRoot::ScratchRoot()
{
    // Made at once, so PathStandIn can write into it and pathEnv names a directory that exists.
    fs::create_directories(binDir());
}

void ScratchRoot::Write(const std::string& systemPath, const std::string& content) const
{
    // Joined by plain concatenation, so systemPath must start with '/'. Root "/tmp/r" and
    // "/etc/inittab" give "/tmp/r/etc/inittab".
    std::string real = *this / systemPath;
    fs::create_directories(fs::path(real).parent_path());
    WriteFile(real, content);
}

void ScratchRoot::Link(const std::string& systemPath, const std::string& target) const
{
    std::string real = *this / systemPath;
    fs::create_directories(fs::path(real).parent_path());
    // create_symlink fails on an existing path, so anything already there goes first.
    fs::remove(real);
    fs::create_symlink(target, real);
}

void ScratchRoot::MakeStandIn(const std::string& real, const std::string& script) const
{
    const std::string name = fs::path(real).filename();
    fs::create_directories(fs::path(real).parent_path());
    WriteFile(real, "#!/bin/sh\necho \"" + name + " $*\" >> '" + (dir_ / "calls") + "'\n" + script + "\n");
    chmod(real.c_str(), 0755);
}

void ScratchRoot::StandIn(const std::string& systemPath, const std::string& script) const
{
    MakeStandIn(*this / systemPath, script);
}

void ScratchRoot::PathStandIn(const std::string& name, const std::string& script) const
{
    MakeStandIn(binDir() + "/" + name, script);
}

std::vector<std::string> ScratchRoot::calls() const
{
    std::vector<std::string> lines;
    std::istringstream in(Exists(dir_ / "calls") ? ReadFile(dir_ / "calls") : "");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ScratchRoot::pathEnv() const
{
    const char* path = std::getenv("PATH");
    return "PATH=" + binDir() + ":" + (path ? path : "/usr/bin:/bin");
}

}  // namespace qrvtest
