// SPDX-License-Identifier: MIT
// Ktinstall: installs the Qorvane suite from its distribution archive, in a
// window or, with -auto, into /etc/Qorvane without one.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kti_gui.h"
#include "kti_install.h"
#include "kti_strings.h"
#include "qrvprogram.h"
#include "sysroot.h"

namespace {

constexpr const char* kGermanResources = "./Ktinstall.de_de";

void ReportOnConsole(const std::string& text)
{
    fprintf(stderr, "%s\n", text.c_str());
}

// The language of the installation, asked on the console: the German texts
// when they are beside the installer.
std::string AskLanguage()
{
    printf("\n---------------------------------\n\n");
    printf("1.  English\n");
    printf("2.  Deutsch\n");
    printf("\n[1]:");
    fflush(stdout);
    char line[256];
    int choice = 0;
    if (fgets(line, sizeof line, stdin) && sscanf(line, "%d", &choice) == 1 && choice == 2 &&
        access(kGermanResources, R_OK) == 0)
        return kGermanResources;
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "Ktinstall",
                              std::string("Usage: ") + argv[0] + " [-d <archive>] [-res <resource file>] [-auto]\n");
    if (setuid(0) != 0 || setgid(1) != 0) {
        printf("\nError: %s must be run as superuser\n", argv[0]);
        return 1;
    }
    kti::Installation inst;
    inst.source = "/tmp/Qorvane.tar";
    std::string resourceFile;
    // The toolkit gets the other arguments only: it would take "-d" for
    // its "-display".
    std::vector<char*> toolkitArgs{argv[0]};
    for (int i = 0; i < argc; i++) {
        if (strcmp(argv[i], "-d") == 0 && i + 1 < argc)
            inst.source = argv[++i];
        else if (strcmp(argv[i], "-res") == 0 && i + 1 < argc)
            resourceFile = argv[++i];
        else if (strcmp(argv[i], "-auto") == 0)
            inst.automatic = true;
        else if (i > 0)
            toolkitArgs.push_back(argv[i]);
    }
    toolkitArgs.push_back(nullptr);

    if (inst.automatic) {
        printf("Qorvane AutoInstall\n");
        fflush(stdout);
        kti::LoadStrings(nullptr);
        if (!kti::IsDistribution(inst.source)) {
            ReportOnConsole(kti::Filled(kti::KT_BADFILE, inst.source));
            return 1;
        }
        inst.location = qrv::SysPath(kti::kInstallDir);
        if (!kti::MakeDirectories(inst.location, 0755)) {
            ReportOnConsole(kti::Filled(kti::KT_BADDIR, inst.location));
            return 1;
        }
        inst.components = kti::GetInstallOptions(inst.source);
        return kti::InstallAndExit(inst, ReportOnConsole);
    }
    if (argc - 1 <= 2) {
        std::string german = AskLanguage();
        if (!german.empty())
            resourceFile = german;
    }
    return kti::RunWindow(static_cast<int>(toolkitArgs.size()) - 1, toolkitArgs.data(), resourceFile, inst);
}
