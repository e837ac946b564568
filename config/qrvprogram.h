// SPDX-License-Identifier: MIT
// --help and --version, answered the same way by every program of the suite
// before it reads anything else, prompts or opens a display.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qrvversion.h"

namespace qrv {

// The --version text: "<program> (Qorvane) 9.2.17".
inline std::string VersionLine(std::string_view program)
{
    return std::string(program) + " (Qorvane) " + kVersionText + "\n";
}

// When an argument is "--help" or "--version", prints the usage text or the
// version line on standard output and exits 0; otherwise returns.
inline void AnswerHelpAndVersion(int argc, char** argv, std::string_view program, const std::string& usage)
{
    for (int i = 1; i < argc; i++) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "--version") {
            const std::string text = arg == "--help" ? usage : VersionLine(program);
            fputs(text.c_str(), stdout);
            exit(fflush(stdout) == 0 ? 0 : 1);
        }
    }
}

}  // namespace qrv
