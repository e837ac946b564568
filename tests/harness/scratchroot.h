// SPDX-License-Identifier: MIT
// A scratch system root for the administration tools: QRV_SYSROOT points
// the programs at it, files are laid in it by their system paths, and the
// system commands they run (init, systemctl, ...) are stand-ins that record
// how they were called.
#pragma once

#include <string>
#include <vector>

#include "harness.h"

namespace qrvtest {

class ScratchRoot {
public:
    ScratchRoot();
    const std::string& path() const { return dir_.path(); }
    // The real path of a system path ("/etc/inittab") in this root.
    std::string operator/(const std::string& systemPath) const { return dir_.path() + systemPath; }
    std::string env() const { return "QRV_SYSROOT=" + dir_.path(); }

    // Writes a file at its system path, making the directories above it.
    void Write(const std::string& systemPath, const std::string& content) const;
    // A symbolic link at the system path.
    void Link(const std::string& systemPath, const std::string& target) const;
    // A stand-in program at the system path that records "<name> <arguments>"
    // as one line of calls() and then runs `script` (shell text; may be empty).
    void StandIn(const std::string& systemPath, const std::string& script = "") const;
    // The same for a program looked up in $PATH (see pathEnv()).
    void PathStandIn(const std::string& name, const std::string& script = "") const;
    // The recorded calls, in order.
    std::vector<std::string> calls() const;
    // The directory of the stand-ins looked up in $PATH, and a $PATH
    // setting that puts it first.
    std::string binDir() const { return dir_ / "standin-bin"; }
    std::string pathEnv() const;

private:
    void MakeStandIn(const std::string& real, const std::string& script) const;
    TempDir dir_;
};

}  // namespace qrvtest
