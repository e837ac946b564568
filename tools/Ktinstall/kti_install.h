// SPDX-License-Identifier: MIT
// Installing the chosen components of a distribution archive under the
// installation directory, linking /etc/Qorvane to it and putting the
// language files in place.
#pragma once

#include <string>
#include <vector>

#include "kti_components.h"

namespace kti {

inline constexpr std::string_view kInstallDir = "/etc/Qorvane";
inline constexpr std::string_view kKinetropeCmd = "/bin/kinetrope";      // link to the entry point
inline constexpr std::string_view kEntryPoint = "/etc/Qorvane/kinetrope";  // the distribution's own
inline constexpr std::string_view kArchiveId = "id";

struct Installation {
    std::string source;    // the distribution archive
    std::string location;  // the installation directory
    std::vector<Component> components;
    std::vector<bool> chosen;  // one per component
    bool automatic = false;
};

// How an installation tells the user about a refusal or a failure.
using Report = void (*)(const std::string& text);

// Whether the file is a distribution archive (readable, with a member "id").
bool IsDistribution(const std::string& source);

// The component list of the archive; empty when it has none.
std::vector<Component> GetInstallOptions(const std::string& source);

// Checks every chosen component, then installs: old files cleaned, the
// components unpacked, the links made, the language files copied and,
// unless automatic, the entry point run. The exit status: 0, or 1 when a
// component was refused (nothing is changed then) or could not be unpacked.
int InstallAndExit(const Installation& inst, Report report);

// Removes old read-me files from the installation directory and old
// hypertext pages from its doc directory.
void CleanupOldFiles(const std::string& location);

// /etc/Qorvane as a link to the installation directory (unless it is that
// directory), and /bin/kinetrope as a link to the entry point.
void CreateLink(const std::string& location, Report report);

// The files of the locale: configurations over the shipped ones and, for
// a locale other than en_us, the resource files of the tools. A copy that
// is refused (a link in the way) or fails is reported; the others go on.
void CopyLanguageFiles(const std::string& locale, Report report);

// mkdir -p.
bool MakeDirectories(const std::string& path, mode_t mode);

}  // namespace kti
