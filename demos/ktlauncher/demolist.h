// SPDX-License-Identifier: MIT
// The launcher's buttons and the demos it finds in the demo directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ktlauncher {

// One button of the window: a demo, "quit", a mode button or the divider.
struct LButton {
    std::string name;  // the label, and the demo's argument 0
    std::string path;  // the program to run
    int x = 0, y = 0, width = 0, height = 0;
    bool pressed = false;
    int ascent = 0;  // of the label's font, to place the label
};

inline constexpr int kMaxDemos = 16;
inline constexpr const char* kQuit = "quit";
inline constexpr const char* kLs = "/bin/ls";

struct ListOptions {
    std::string dir;       // -path; empty: the current directory, names as they are
    bool tree = false;     // -tree: each demo is a directory with its program in bin/<platform>/
    std::string platform;  // QRVPLATFORM
    std::string self;      // the launcher's own name, never listed
};

// The demos named in a listing of "ls -F", in its order, at most kMaxDemos,
// followed by the "quit" button.
std::vector<LButton> ParseListing(std::string_view listing, const ListOptions& o);

// Runs "ls -F" on the directory (as an argument, never through a shell) and
// returns what it wrote; false when it could not be started.
bool RunListing(const std::string& dir, std::string& out);

}  // namespace ktlauncher
