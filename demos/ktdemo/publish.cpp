// SPDX-License-Identifier: MIT
#include "publish.h"

#include <X11/Xatom.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame.h"

namespace {

// Caps how many entity matrices go into the text, so a large scene still gives a bounded property.
// The "entities" line is written before this cap and does not depend on it.
constexpr size_t kMaxEntitiesShown = 64;

struct Field {
    const char* name;
    // A pointer to an int member lets one loop in StateText print every setting. Each setting
    // listed here must be an int member of Settings.
    int Settings::*member;
};
constexpr Field kFields[] = {
    {"wireframe", &Settings::wireframe},       {"cullBackFaces", &Settings::cullBackFaces},
    {"lighting", &Settings::lighting},         {"smoothShading", &Settings::smoothShading},
    {"keepInView", &Settings::keepInView},     {"beep", &Settings::beep},
    {"depthFunction", &Settings::depthFunction}, {"antialias", &Settings::antialias},
    {"motionMode", &Settings::motionMode},     {"selectedObject", &Settings::selectedObject},
    {"width", &Settings::width},               {"height", &Settings::height},
};

void Line(std::string& out, const char* name, int value)
{
    out += name;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
}

// Writes the 16 values row by row as m[i / 4][i % 4], so i = 6 is row 1, column 2. With %.6g a
// change past the sixth significant digit leaves the text unchanged, so Update sends nothing for
// it.
void Matrix(std::string& out, const char* name, const QRV_Matrix m)
{
    out += name;
    char number[32];
    for (int i = 0; i < 16; i++) {
        snprintf(number, sizeof number, " %.6g", static_cast<double>(m[i / 4][i % 4]));
        out += number;
    }
    out += '\n';
}

}  // namespace

std::string StateText()
{
    const Settings& f = Gflags;
    std::string s;
    for (const Field& field : kFields)
        Line(s, field.name, f.*field.member);
    // Without a scene the text holds only the settings lines.
    if (!Gscene)
        return s;
    Line(s, "entities", Gscene->numEntities());
    Matrix(s, "view", Gscene->view);
    for (size_t i = 0; i < Gscene->entities.size() && i < kMaxEntitiesShown; i++)
        Matrix(s, ("matrix" + std::to_string(i)).c_str(), Gscene->entities[i].matrix);
    return s;
}

// atom_ stays None unless the variable is exactly "1" (for example, "true" leaves it off), and
// then every Update returns at once.
StatePublisher::StatePublisher(Display* display, Window window) : display_(display), window_(window)
{
    const char* on = getenv("KTDEMO_STATE");
    if (on && strcmp(on, "1") == 0)
        atom_ = XInternAtom(display, "_KTDEMO_STATE", False);
}

void StatePublisher::Update()
{
    if (atom_ == None)
        return;
    std::string text = StateText();
    // The text always has the settings lines, so it is never empty. The first call therefore
    // always publishes; later calls skip the server request when nothing changed.
    if (text == last_)
        return;
    // PropModeReplace swaps the whole property for 8-bit string data. XFlush sends the request now
    // instead of leaving it in the output buffer.
    XChangeProperty(display_, window_, atom_, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XFlush(display_);
    last_ = std::move(text);
}
