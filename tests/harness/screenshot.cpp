// SPDX-License-Identifier: MIT
#include "screenshot.h"

#include <cstdlib>

#include "harness.h"

namespace qrvtest {

void Screenshot(const std::string& display, const std::string& name, int x, int y, int width, int height)
{
    // An unset or empty variable makes this a no-op, so tests run without the netpbm tools.
    const char* dir = std::getenv("QRV_SCREENSHOTS");
    if (!dir || !*dir)
        return;
    TempDir work;
    // xwd, then the netpbm filters, each reading the file the last one wrote.
    Process grab({"/usr/bin/xwd", "-root", "-silent", "-display", display, "-out", work / "screen.xwd"});
    // If xwd fails, nothing is written and no error is reported.
    if (grab.wait() != 0)
        return;
    // The filters write to standard output. out() is saved to a file so the next filter can read
    // it.
    Process pnm({"/usr/bin/xwdtopnm", work / "screen.xwd"});
    pnm.wait();
    WriteFile(work / "screen.pnm", pnm.out());
    std::string source = work / "screen.pnm";
    // pnmcut takes left, top, width and height. A zero width or height keeps the whole screen.
    if (width > 0 && height > 0) {
        Process cut({"/usr/bin/pnmcut", std::to_string(x), std::to_string(y), std::to_string(width), std::to_string(height),
                     source});
        cut.wait();
        WriteFile(work / "cut.pnm", cut.out());
        source = work / "cut.pnm";
    }
    Process png({"/usr/bin/pnmtopng", source});
    png.wait();
    WriteFile(std::string(dir) + "/" + name + ".png", png.out());
}

}  // namespace qrvtest
