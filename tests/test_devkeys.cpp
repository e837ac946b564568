// SPDX-License-Identifier: MIT
// The device keys that the reader and the writer both walk: every key of
// every device section of the sample files is written once and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "tlconfig.h"
#include "tldevkeys.h"
#include "tlwrite.h"

using namespace qrvtest;
namespace fs = std::filesystem;

namespace {

// Gathers the .rc files of both the test configuration directory and the shipped directory, then
// sorts them, because the order of a directory walk is unspecified and a stable order keeps runs
// and their traces the same.
std::vector<std::string> SampleFiles()
{
    std::vector<std::string> files;
    for (const char* dir : {QRV_TEST_CONFIGS, QRV_SHIPPED_RC})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".rc")
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A value for every key that differs from what the file gave and from the
// defaults, so that a key the reader skips is seen.
void Change(TlDeviceKey& k, int n, int functions)
{
    // Handles each kind of key the variant can hold; n is a running count over all keys, so
    // neighbouring keys get different values, e.g. n = 3 gives the map "VURZYX", a null region
    // whose inner edge is 0.1, and floats of 0.25 × 4 = 1.0.
    if (auto* map = std::get_if<TlAxisMap*>(&k.value)) {
        snprintf((*map)->text, sizeof (*map)->text, "%s", n % 2 ? "VURZYX" : "YXZRUV");
    } else if (auto* motion = std::get_if<TlMotionMap*>(&k.value)) {
        // With no button numbers in the file, n % functions would divide by zero, so motion and
        // button keys then keep the values the file gave.
        if (functions > 0)
            **motion = {TL_TYPE_NUMBER, n % functions, TL_MODE_SINGLE, 10.0f + n % 50, 20.0f, 0};
    } else if (auto* button = std::get_if<TlButtonMap*>(&k.value)) {
        if (functions > 0)
            **button = {TL_TYPE_NUMBER, n % functions, TL_MODE_REPEAT_CONSTANT, 1.0f + n % 7};
    } else if (auto* region = std::get_if<TlNullRegion*>(&k.value)) {
        const float inner = 0.1f * static_cast<float>(1 + n % 3);
        **region = {.negMin = -inner, .negMax = -1.0f, .posMin = inner, .posMax = 1.0f};
    } else {
        for (float& v : std::get<std::span<float>>(k.value))
            v = 0.25f * static_cast<float>(1 + n % 13);
    }
}

std::string Written(TlConfig* c)
{
    std::string text;
    EXPECT_EQ(TlConfigText(c, text), TL_OK);
    // The comparison starts at the [VERSION] section, so whatever the text holds before it does
    // not take part.
    return text.substr(text.find("[VERSION]"));
}

TEST(DeviceKeys, EveryKeyIsWrittenOnceAndReadBack)
{
    for (const std::string& file : SampleFiles()) {
        SCOPED_TRACE(file);
        TempDir dir;
        TlConfig first, second;
        TlInitConfigStructure(&first);
        TlInitConfigStructure(&second);
        ASSERT_EQ(TlReadConfigFile(&first, file.c_str()), TL_OK);
        // Counted across all devices, so no two keys of a file get the same n.
        int keys = 0;
        for (int d = 0; d < TL_NUM_DEVICES; d++) {
            if (!first.devicePresent[d])
                continue;
            for (TlDeviceKey& k : TlDeviceKeys(&first, d))
                Change(k, keys++, first.numButtonNumbers);
        }
        const std::string text = Written(&first);
        for (int d = 0; d < TL_NUM_DEVICES; d++) {
            if (!first.devicePresent[d])
                continue;
            // A device's body runs from its header to the next line that starts with "[", or to
            // the end of the text when it is the last section.
            const size_t section = text.find(std::string("[") + tlDeviceNames[d] + "]");
            ASSERT_NE(section, std::string::npos);
            const size_t end = text.find("\n[", section + 1);
            const std::string body = text.substr(section, end == std::string::npos ? end : end - section);
            for (const TlDeviceKey& k : TlDeviceKeys(&first, d)) {
                // The leading newline and the trailing " = " keep a key from matching inside a
                // longer key or inside a value; the body starts with its header, so every key line
                // follows a newline.
                const std::string line = "\n" + k.key + " = ";
                const size_t at = body.find(line);
                EXPECT_NE(at, std::string::npos) << k.key;
                EXPECT_EQ(body.find(line, at + 1), std::string::npos) << k.key << " written twice";
            }
        }
        ASSERT_EQ(TlWriteConfigFile(&first, (dir / "a.rc").c_str()), TL_OK);
        ASSERT_EQ(TlReadConfigFile(&second, (dir / "a.rc").c_str()), TL_OK);
        // Written again from a fresh structure read off the file, the text matches only if the
        // reader took back every changed value; a key it skipped would keep a default, which
        // Change made sure differs.
        EXPECT_EQ(Written(&second), text);
        TlFreeConfigStructure(&first);
        TlFreeConfigStructure(&second);
    }
}

}  // namespace
