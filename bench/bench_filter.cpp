// SPDX-License-Identifier: MIT
// Cost of one motion event through UdUiFilter under the built-in default
// configuration, with the dominant-axis filter on. Goal: under 2,000
// instructions per event and no allocation. Run under
//   valgrind --tool=callgrind --toggle-collect=UdUiFilter bench_filter
// for an instruction count that does not depend on the machine's load.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "uidata.h"
#include "uifilter.h"
#include "uiktlogic.h"

int main(int argc, char** argv)
{
    const long events = argc > 1 ? atol(argv[1]) : 2000000;
    UdUi_DefaultStrings();
    UdUi_DefaultFlags();
    shaping.deviceClass = TL_DEVICE_K520XTR;
    InitDefaultConfig(&shaping.config);
    shaping.config.currentHighPassMask |= 0x01;  // the dominant axis too: the longest road
    shaping.config.currentSens[1][6] = 2;

    UdEvent ev{};
    long checksum = 0;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < events; i++) {
        ev.kind = UD_EVENT_MOTION;
        for (int a = 0; a < 6; a++)
            ev.axes[a] = static_cast<int32_t>((i * (a + 3)) % 2001) - 1000;
        UdUiFilter(&ev);
        checksum += ev.axes[i % 6];
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%ld motion events through UdUiFilter: %.1f ns each (checksum %ld)\n", events, seconds * 1e9 / events,
           checksum);
    return 0;
}
