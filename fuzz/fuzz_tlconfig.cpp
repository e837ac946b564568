// SPDX-License-Identifier: MIT
// Arbitrary file contents read as a configuration file, then written back:
// every string field keeps its length limit whatever the file holds.
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "tlconfig.h"
#include "tlwrite.h"

namespace {

void Limit(const char* s, size_t size)
{
    if (strnlen(s, size) >= size)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int fd = memfd_create("config", 0);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    static TlConfig c;
    if (TlReadConfigFile(&c, path.c_str()) == TL_OK) {
        Limit(c.appName, sizeof c.appName);
        Limit(c.driverType, sizeof c.driverType);
        for (int n = 0; n < TL_NUM_AXES; n++)
            Limit(c.motionLabelPos[n], TL_LABEL_SIZE);
        for (int i = 0; i < c.numButtonCharacters; i++)
            Limit(c.buttonCharacters[i].keys, TL_KEYS_SIZE);
        for (int d = 0; d < TL_NUM_DEVICES; d++)
            Limit(c.axisMapHrzUser[d].text, 7);
        std::string text;
        TlConfigText(&c, text);
    }
    TlFreeConfigStructure(&c);
    return 0;
}
