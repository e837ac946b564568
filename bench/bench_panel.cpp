// SPDX-License-Identifier: MIT
// Switching configurations in the control panel as the application pulldown
// does it: the file read, the configuration applied, the screen on view
// redrawn and the server's drawing waited for. The panel runs in process on
// a private Xvfb with its large panel open, switching between the largest
// sample configuration and the shipped default. Goal: under 20 ms a switch,
// so that choosing from the pulldown feels instant.
#include <Xm/Xm.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "context.h"
#include "harness.h"
#include "udui.h"
#include "uidata.h"
#include "uifilter.h"
#include "configlist.h"
#include "configmodel.h"
#include "uiktconfig.h"
#include "uism.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoalMs = 20.0;

// Serves the panel's events until the server has nothing more to say.
void Settle()
{
    XSync(UdUi_data.display, False);
    while (XtAppPending(UdUi_data.appContext))
        UdUiServiceRequest();
}

int Index(const char* name)
{
    for (int i = 0; i < configList.numFiles; i++)
        if (strcmp(configList.names[i], name) == 0)
            return i;
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int switches = argc > 1 ? atoi(argv[1]) : 200;
    qrvtest::Xvfb x;
    qrvtest::TempDir root, home;
    const fs::path system = fs::path(root.path()) / "etc/Qorvane/Xdaemon/rc";
    fs::create_directories(system);
    fs::copy_file(fs::path(QRV_SHIPPED_RC) / "default.rc", system / "default.rc");
    fs::create_directories(fs::path(home.path()) / ".qorvane");
    const fs::path largest = fs::path(QRV_TEST_CONFIGS) / "full.rc";
    fs::copy_file(largest, fs::path(home.path()) / ".qorvane/full.rc");
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("QRV_SYSROOT", root.path().c_str(), 1);

    UdCtlFuncs funcs{};
    char name[] = "kinetroped";
    char* args[] = {name, nullptr};
    UdArgs udArgs{1, args};
    UdUiInfo info{};
    snprintf(daemonContext.homeDir, sizeof daemonContext.homeDir, "%s", home.path().c_str());
    UdUiInstallHooks();  // as the daemon builds its panel
    ShapingStartup(funcs, daemonContext.options);
    if (UdUiOpen(&udArgs, &info) != 0) {
        fprintf(stderr, "bench_panel: no panel\n");
        return 1;
    }
    ConfigLoadForDevice();
    UdUiBuild();
    UdUiShow(&info);
    UiSmKt_MoreCB(nullptr, nullptr, nullptr);  // the large panel, General screen
    Settle();

    const int big = Index("Sample, \"Full\" [App]"), plain = Index("Any Application");
    if (big < 0 || plain < 0) {
        fprintf(stderr, "bench_panel: the configurations are not listed\n");
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < switches; i++) {
        const int target = i % 2 ? plain : big;
        const auto t0 = Clock::now();
        UiKtChangeApp(target);
        Settle();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> toBig;
    for (size_t i = 0; i < ms.size(); i += 2)
        toBig.push_back(ms[i]);
    std::sort(toBig.begin(), toBig.end());
    printf("configuration switches from the pulldown (read, apply, redraw), %d switches\n", switches);
    printf("  median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", sorted[sorted.size() / 2],
           sorted[sorted.size() * 95 / 100], sorted.back());
    printf("  to the largest sample configuration (%s, %ju bytes): median %.2f ms\n", largest.filename().c_str(),
           static_cast<uintmax_t>(fs::file_size(largest)), toBig[toBig.size() / 2]);
    printf("  goal: under %.0f ms a switch: %s\n", kGoalMs, toBig[toBig.size() / 2] < kGoalMs ? "met" : "NOT met");
    return 0;
}
