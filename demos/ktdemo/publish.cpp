#include "publish.h"

#include <X11/Xatom.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame.h"

namespace {

constexpr size_t kMaxEntitiesShown = 64;

void Line(std::string& out, const char* name, int value)
{
    out += name;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
}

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
    Line(s, "wireframe", f.wireframe);
    Line(s, "cullBackFaces", f.cullBackFaces);
    Line(s, "lighting", f.lighting);
    Line(s, "smoothShading", f.smoothShading);
    Line(s, "keepInView", f.keepInView);
    Line(s, "beep", f.beep);
    Line(s, "depthFunction", f.depthFunction);
    Line(s, "antialias", f.antialias);
    Line(s, "motionMode", f.motionMode);
    Line(s, "selectedObject", f.selectedObject);
    Line(s, "width", f.width);
    Line(s, "height", f.height);
    if (!Gscene)
        return s;
    Line(s, "entities", Gscene->numEntities());
    Matrix(s, "view", Gscene->view);
    for (size_t i = 0; i < Gscene->entities.size() && i < kMaxEntitiesShown; i++)
        Matrix(s, ("matrix" + std::to_string(i)).c_str(), Gscene->entities[i].matrix);
    return s;
}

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
    if (text == last_)
        return;
    XChangeProperty(display_, window_, atom_, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XFlush(display_);
    last_ = std::move(text);
}
