// SPDX-License-Identifier: MIT
// An arbitrary start-up table as the management utility reads it: the
// flags, the status, and every rewrite it makes; each rewrite keeps the
// lines it does not own, and a daemon line the utility writes reads back as
// enabled on its port.
#include <cstdlib>
#include <string>

#include "ktc_table.h"

using namespace ktc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Lines lines = SplitTable(text);
    OptionFlags flags{};
    ReadOptionFlags(lines, flags);
    TableStatus status = StatusOf(lines);
    if (status.enabled && !status.defined)
        abort();

    bool found = false;
    Lines off = DisableLines(lines, &found);
    if (found != AnyEnabled(lines) || AnyEnabled(off) || off.size() != lines.size())
        abort();
    if (EnableLines(off).size() != lines.size() || WithoutDaemonLines(lines).size() > lines.size())
        abort();
    std::string port = lines.empty() ? "/dev/ttya" : "/dev/" + lines.front().substr(0, 12);
    if (PortLinesOff(lines, port).size() != lines.size())
        abort();

    // A port name let in is a plain, short path under /dev/ without a ".." step.
    std::string name = lines.empty() ? "" : lines.back();
    if (IsPortName(name) && (name.rfind("/dev/", 0) != 0 || name.size() > kMaxPortName || !IsPlainWord(name) ||
                             ("/" + name + "/").find("/../") != std::string::npos))
        abort();

    if (IsPlainWord(port)) {
        Lines added = WithoutDaemonLines(lines);
        added.push_back(EnabledLine("/etc/Qorvane/kinetroped", port, "-nb "));
        TableStatus after = StatusOf(SplitTable(JoinTable(added)));
        if (!after.enabled || after.port != port)
            abort();
    }
    return 0;
}
