// SPDX-License-Identifier: MIT
// Keys, device buttons, device motion and the mouse, turned into toggles,
// resets and the motion applied each frame.
#include <algorithm>

#include "frame.h"
#include "toggles.h"
#include "winhooks.h"

// Written by the pointer and device handlers, read each frame by WinCbGetInput and FrameMoving.
FrameInput Ginput;

namespace {

enum class Action { None, Exit, Depth, Smooth, Lighting, MotionMode, Object, Backface, Wireframe, Help, Reset,
                    Antialias, Beeping, KeepInView, ResetAll };

struct KeyBinding {
    int code;
    Action action;
};
// Each key code with what it does; capitals do what their small letters do.
constexpr KeyBinding kKeys[] = {
    {FrameKey('1'), Action::Depth},      {FrameKey('2'), Action::Smooth},    {FrameKey('3'), Action::Lighting},
    {FrameKey('4'), Action::MotionMode}, {FrameKey('5'), Action::Object},    {FrameKey('6'), Action::Backface},
    {FrameKey('7'), Action::Wireframe},  {FrameKey('8'), Action::Help},      {FrameKey('9'), Action::Reset},
    {FrameKey('0'), Action::Antialias},  {kKeyEscape, Action::Exit},
    {FrameKey('q'), Action::Exit},       {FrameKey('Q'), Action::Exit},
    {FrameKey('d'), Action::Depth},      {FrameKey('D'), Action::Depth},
    {FrameKey('s'), Action::Smooth},     {FrameKey('S'), Action::Smooth},
    {FrameKey('l'), Action::Lighting},   {FrameKey('L'), Action::Lighting},
    {FrameKey('e'), Action::MotionMode}, {FrameKey('E'), Action::MotionMode},
    {FrameKey('m'), Action::MotionMode}, {FrameKey('M'), Action::MotionMode},
    {FrameKey('o'), Action::Object},     {FrameKey('O'), Action::Object},
    {FrameKey('c'), Action::Backface},   {FrameKey('C'), Action::Backface},
    {FrameKey('w'), Action::Wireframe},  {FrameKey('W'), Action::Wireframe},
    {FrameKey('h'), Action::Help},       {FrameKey('H'), Action::Help},
    {FrameKey('r'), Action::Reset},      {FrameKey('R'), Action::Reset},
    {FrameKey('a'), Action::Antialias},  {FrameKey('A'), Action::Antialias},
    {FrameKey('b'), Action::Beeping},    {FrameKey('B'), Action::Beeping},
    {FrameKey('k'), Action::KeepInView}, {FrameKey('K'), Action::KeepInView},
    {FrameKey('z'), Action::ResetAll},   {FrameKey('Z'), Action::ResetAll},
};

struct ButtonBinding {
    int button;
    Action action;
};
// Buttons 9 and 11 are absent here and act on release instead, through kButtonReleases; numbers in
// neither table do nothing.
constexpr ButtonBinding kButtonPresses[] = {
    {1, Action::Depth},     {2, Action::Smooth},    {3, Action::Lighting},   {4, Action::MotionMode},
    {5, Action::Object},    {6, Action::Backface},  {7, Action::Wireframe},  {8, Action::Help},
    {10, Action::Antialias}, {12, Action::KeepInView}, {13, Action::Beeping},
};
constexpr ButtonBinding kButtonReleases[] = {{9, Action::Reset}, {11, Action::ResetAll}};

// Searches from the start and takes the first match; codes absent from the table, such as 256 and
// up from FrameKeyCode, give Action::None.
Action KeyAction(int code)
{
    for (const KeyBinding& k : kKeys)
        if (k.code == code)
            return k.action;
    return Action::None;
}

Action ButtonAction(const ButtonBinding* begin, const ButtonBinding* end, int button)
{
    // find_if returns end when no entry has the button, which maps to Action::None.
    const ButtonBinding* b = std::find_if(begin, end, [&](const ButtonBinding& x) { return x.button == button; });
    return b == end ? Action::None : b->action;
}

void Run(Action a)
{
    // Toggles run with 1 here, as against 0 during WinCbDrawInit.
    switch (a) {
    case Action::None: break;
    case Action::Exit: WinExit(); break;
    case Action::Depth: ToggleDepthFunction(1); break;
    case Action::Smooth: ToggleSmoothShading(1); break;
    case Action::Lighting: ToggleLighting(1); break;
    case Action::MotionMode: ToggleMotionMode(1); break;
    case Action::Object: ToggleObject(1); break;
    case Action::Backface: ToggleBackface(1); break;
    case Action::Wireframe: ToggleWireframe(1); break;
    case Action::Help: WinShowHelp(); break;
    case Action::Reset: MotionResetView(); break;
    case Action::Antialias: ToggleAntialias(1); break;
    case Action::Beeping: ToggleBeeping(1); break;
    case Action::KeepInView: ToggleKeepInView(1); break;
    case Action::ResetAll: ResetEverything(); break;
    }
}

bool IsZero(const float v[3])
{
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

}  // namespace

void WinCbKeyPress(int code)
{
    Run(KeyAction(code));
}

void WinCbKeyRelease(int code)
{
    // Exit keys act on release as well as press; WinExit only sets Gdone, so the second call
    // changes nothing.
    if (KeyAction(code) == Action::Exit)
        WinExit();
}

void WinCbKtButtonPress(int button)
{
    // Device buttons are ignored before a scene exists and after WinCbTerm releases it.
    if (Gscene)
        Run(ButtonAction(std::begin(kButtonPresses), std::end(kButtonPresses), button));
}

void WinCbKtButtonRelease(int button)
{
    if (Gscene)
        Run(ButtonAction(std::begin(kButtonReleases), std::end(kButtonReleases), button));
}

void WinCbKtMotion(float tx, float ty, float tz, float rx, float ry, float rz)
{
    // Values are stored, not applied: WinCbGetInput applies them each frame until the next device
    // message replaces them, so a message of zeros stops the motion. Z translation is halved and
    // flipped, x and y rotation flipped; tx = 10 gives ktTrans[0] = 1.
    Ginput.ktTrans[0] = 0.1f * tx, Ginput.ktTrans[1] = 0.1f * ty, Ginput.ktTrans[2] = -0.05f * tz;
    Ginput.ktRot[0] = -0.001f * rx, Ginput.ktRot[1] = -0.001f * ry, Ginput.ktRot[2] = 0.001f * rz;
}

void WinCbMousePress(int button)
{
    // Buttons 1, 2 and 3 choose pan, rotate and depth; any other button leaves the drag as it is.
    if (button >= 1 && button <= 3)
        Ginput.mouseState = button;
}

void WinCbMouseMove(int x, int y)
{
    FrameInput& in = Ginput;
    // dx is old minus new and dy new minus old, so moving 50 pixels right gives dx = -50 and a pan
    // of +0.5 in x, and moving up gives a positive y pan.
    float dx = static_cast<float>(in.lastX - x), dy = static_cast<float>(y - in.lastY);
    // Cleared on every move, so only the latest step stays in effect.
    std::fill(std::begin(in.mouseTrans), std::end(in.mouseTrans), 0.0f);
    std::fill(std::begin(in.mouseRot), std::end(in.mouseRot), 0.0f);
    // Without this, a drag's first step would be measured from the stored position, which a
    // release sets to (0, 0), and the scene would jump.
    if (in.mouseState != in.lastDrag)  // a new drag starts here
        dx = dy = 0;
    switch (in.mouseState) {
    case 1: in.mouseTrans[0] = -dx / 100, in.mouseTrans[1] = -dy / 100; break;
    case 2: in.mouseRot[0] = -dy / 200, in.mouseRot[1] = dx / 200; break;
    // Depth uses the sum, so equal moves right and down cancel: dx + dy = -10 + 10 = 0, while 10
    // pixels left gives -0.1.
    case 3: in.mouseTrans[2] = -(dx + dy) / 100; break;
    default: break;
    }
    in.lastX = x, in.lastY = y, in.lastDrag = in.mouseState;
}

void WinCbMouseRelease(int)
{
    Ginput.mouseState = 0;
    // The first call zeroes both motion vectors and records drag 0, so FrameMoving turns false and
    // the next press starts a new drag.
    WinCbMouseMove(0, 0);
    WinCbMouseMove(0, 0);
}

void WinCbGetInput()
{
    // Device translation scales with the scene: a size of 100 gives 0.7, so ktTrans[0] = 1 moves
    // 0.7 per frame; with no scene or a size at or below 1e-7 the factor is 1, and mouse motion is
    // never scaled.
    const float scale = Gscene && Gscene->size > 1e-7f ? 0.007f * Gscene->size : 1.0f;
    const float kt[3] = {Ginput.ktTrans[0] * scale, Ginput.ktTrans[1] * scale, Ginput.ktTrans[2] * scale};
    // Mouse motion goes first, then device motion, each through Motion, which does nothing without
    // a scene.
    Motion(Ginput.mouseTrans, Ginput.mouseRot);
    Motion(kt, Ginput.ktRot);
}

bool FrameMoving()
{
    // Exact comparison with zero works because the handlers store zeros when motion stops.
    return !IsZero(Ginput.mouseTrans) || !IsZero(Ginput.mouseRot) || !IsZero(Ginput.ktTrans) ||
           !IsZero(Ginput.ktRot);
}
