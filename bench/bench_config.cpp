// SPDX-License-Identifier: MIT
// Reading and writing the largest sample configuration, and how the read
// time grows when the file doubles. Goal: a read in under 2 ms, so that
// switching configurations in the panel is instant.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tlconfig.h"
#include "tlwrite.h"

namespace {

const std::string kSample = std::string(QRV_TEST_CONFIGS) + "/full.rc";

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sample, and the sample followed by itself as comment lines: the same
// keys in twice the text.
std::string Scratch(int copies)
{
    std::string text = Slurp(kSample), out = text;
    for (int i = 1; i < copies; i++) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            out += ";" + line + "\n";
    }
    char path[] = "/tmp/qrvbench.XXXXXX";
    int fd = mkstemp(path);
    (void)!write(fd, out.data(), out.size());
    close(fd);
    return path;
}

void Read(benchmark::State& state)
{
    const std::string path = Scratch(static_cast<int>(state.range(0)));
    TlConfig c;
    TlInitConfigStructure(&c);
    for (auto _ : state) {
        if (TlReadConfigFile(&c, path.c_str()) != TL_OK)
            state.SkipWithError("read failed");
        TlFreeConfigStructure(&c);
    }
    FILE* f = fopen(path.c_str(), "r");
    fseek(f, 0, SEEK_END);
    state.counters["file_bytes"] = static_cast<double>(ftell(f));
    fclose(f);
    unlink(path.c_str());
}

void Write(benchmark::State& state)
{
    TlConfig c;
    TlInitConfigStructure(&c);
    TlReadConfigFile(&c, kSample.c_str());
    char path[] = "/tmp/qrvbench.XXXXXX";
    close(mkstemp(path));
    for (auto _ : state)
        if (TlWriteConfigFile(&c, path) != TL_OK)
            state.SkipWithError("write failed");
    TlFreeConfigStructure(&c);
    unlink(path);
}

}  // namespace

BENCHMARK(Read)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(Write)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
