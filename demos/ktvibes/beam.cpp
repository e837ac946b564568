// SPDX-License-Identifier: MIT
#include "beam.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cmath>

namespace vibes {

namespace {

// These are the corners of a square section, in order around it, in x and z. Their edges are 2
// long, which matches D.
constexpr float kCornerXZ[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
// At an end section, a corner normal has x, y and z parts of equal size that point out of the
// corner and away from the beam. At an inner section, y is zero and x and z share one size.
constexpr float kEndNormal = 0.5773339f, kSideNormal = 0.7069636f;

// Section i lies at y = 2i, so the six sections span y from 0 to 10, the length L. Corner c of
// section i is stored at index 4 * i + c. For example, corner 1 of section 2 is index 9 at (1, 4,
// -1).
Beam MakeVPart()
{
    Beam b{};
    for (int i = 0; i < kSections; i++)
        for (int c = 0; c < 4; c++) {
            const float x = kCornerXZ[c][0], z = kCornerXZ[c][1];
            Corner& k = b[static_cast<size_t>(4 * i + c)];
            k.p[0] = x;
            k.p[1] = 2.0f * static_cast<float>(i);
            k.p[2] = z;
            const bool end = i == 0 || i == kSections - 1;
            const float side = end ? kEndNormal : kSideNormal;
            k.n[0] = x * side;
            k.n[1] = end ? (i == 0 ? -kEndNormal : kEndNormal) : 0.0f;
            k.n[2] = z * side;
        }
    return b;
}

// Side s joins corner s with corner (s + 1) % 4 in sections i and i + 1, which gives 20 side
// quads. For example, s = 3 and i = 0 give {3, 0, 4, 7}. Quad 20 is the tip: corners 20 to 23 of
// the top section.
std::array<Quad, kQuads> MakeQuads()
{
    std::array<Quad, kQuads> q{};
    for (int s = 0; s < 4; s++) {
        const int s2 = (s + 1) % 4;
        for (int i = 0; i < 5; i++)
            q[static_cast<size_t>(5 * s + i)] = {4 * i + s, 4 * i + s2, 4 * (i + 1) + s2, 4 * (i + 1) + s};
    }
    q[20] = {20, 21, 22, 23};
    return q;
}

// Turns the corners of sections 1..5 by the matrix that make(i) gives.
template <typename Make>
void TurnSections(Beam& b, Make make)
{
    // Section 0 is never turned, so the foot of the beam stays fixed on the base. Positions and
    // normals are turned by the same matrix, so the normals follow the bend.
    for (int i = 1; i < kSections; i++) {
        QRV_Matrix r;
        make(r, i);
        for (int c = 0; c < 4; c++) {
            Corner& k = b[static_cast<size_t>(4 * i + c)];
            QRV_Mult14x44(k.p, k.p, r);
            QRV_Mult14x44(k.n, k.n, r);
        }
    }
}

// A segment between two eye-space points, clipped in depth and projected.
void Segment3(const QRV_Matrix proj, int width, int height, QRV_Vector a, QRV_Vector b, std::vector<Segment>& out)
{
    // Depth runs negative in front of the eye. A segment that lies wholly outside the depth range
    // from -0.1 to -10000 is dropped.
    if (!QRV_ClipZ(a, b, -0.1f, -10000.0f))
        return;
    QRV_Vector pa, pb;
    QRV_MultFull14x44(pa, a, proj);
    QRV_MultFull14x44(pb, b, proj);
    const double w = width, h = height;
    // Projected x and y from -1 to 1 map to pixels 0 to width and height, and y is flipped so that
    // +1 is the top row. For example, with height 600, y = 1 gives row 0 and y = 0 gives row 300.
    auto px = [&](float x) { return static_cast<int>((x + 1.0) * 0.5 * w); };
    auto py = [&](float y) { return static_cast<int>(h - (y + 1.0) * 0.5 * h); };
    out.push_back({px(pa[0]), py(pa[1]), px(pb[0]), py(pb[1])});
}

void DrawBeam(const Vibes& s, const Beam& beam, int width, int height, std::vector<Segment>& out)
{
    // All four edges of every quad are drawn, so an edge that two quads share is emitted twice.
    for (const Quad& q : kQuadList) {
        QRV_Vector p[4];
        for (int k = 0; k < 4; k++)
            QRV_Mult14x44(p[k], beam[static_cast<size_t>(q[static_cast<size_t>(k)])].p, s.modelMatrix);
        for (int k = 0; k < 4; k++) {
            QRV_Vector a = {p[k][0], p[k][1], p[k][2]};
            QRV_Vector b = {p[(k + 1) % 4][0], p[(k + 1) % 4][1], p[(k + 1) % 4][2]};
            Segment3(s.proj, width, height, a, b, out);
        }
    }
}

void DrawBase(const Vibes& s, int width, int height, std::vector<Segment>& out)
{
    QRV_Vector p[8];
    for (int i = 0; i < 8; i++)
        QRV_Mult14x44(p[i], kBasePoints[i], s.modelMatrix);
    // k runs from 0 to 2, so each face adds the three edges that lead from its first listed corner
    // to its fourth.
    for (const auto& face : kBaseIndex)
        for (int k = 0; k < 3; k++) {
            QRV_Vector a = {p[face[k]][0], p[face[k]][1], p[face[k]][2]};
            QRV_Vector b = {p[face[k + 1]][0], p[face[k + 1]][1], p[face[k + 1]][2]};
            Segment3(s.proj, width, height, a, b, out);
        }
}

}  // namespace

const Beam VPart = MakeVPart();
const std::array<Quad, kQuads> kQuadList = MakeQuads();
// The base plate is 10 by 10 in x and z and 2 deep. Its top face is at y = 0, where the foot of
// the beam stands.
const float kBasePoints[8][3] = {{-5, -2, -5}, {5, -2, -5}, {5, 0, -5}, {-5, 0, -5},
                                 {-5, -2, 5},  {5, -2, 5},  {5, 0, 5},  {-5, 0, 5}};
const int kBaseIndex[6][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {7, 6, 5, 4}, {0, 3, 7, 4}, {3, 2, 6, 7}, {0, 4, 5, 1}};

void Ring::Push(float x)
{
    // The mean is taken over all ten slots, including those still zero. For example, a first Push
    // of 5 after a Clear gives a mean of 0.5. Clear leaves the mean and the cursor as they were
    // until the next Push.
    value[static_cast<size_t>(cursor)] = x;
    cursor = (cursor + 1) % 10;
    float sum = 0;
    for (float y : value)
        sum += y / 10.0f;
    mean = sum;
}

void ResetView(QRV_Matrix w)
{
    // The world is moved 8 down and 30 away along -z, which puts the beam in front of the eye.
    const QRV_Vector t = {0, -8, -30};
    QRV_MakeTranslationMatrix(w, t);
}

void Init(Vibes& s)
{
    // Resetting to Vibes{} also resets firstTime, the extremes and the rings. BuildBeams reads
    // VPart, which is built during static initialisation.
    s = Vibes{};
    ResetView(s.world_to_eye);
    QRV_InvertMatrix(s.eye_to_world, s.world_to_eye);
    QRV_CopyMatrix(s.modelMatrix, s.world_to_eye);
    QRV_PerspectiveToMatrix(s.proj, 600, 1.0f, 0.1f, 100.0f);
    BuildBeams(s);
}

void BuildCantilever(Beam& out, float strain, float twist, float bendZ, float bendX)
{
    // The stretch is shared out along the beam: section i moves by i * dl / 5, so the top section
    // moves by the full dl. Each corner also moves toward the axis by dd. For example, a strain of
    // 0.1 gives dl = 1 and dd = -0.066, so the top rises from y = 10 to y = 11 and a corner at x =
    // 1 moves to x = 0.934.
    const float dl = strain * L;
    const float dd = -v * strain * D;
    for (int i = 0; i < kSections; i++)
        for (int c = 0; c < 4; c++) {
            const size_t k = static_cast<size_t>(4 * i + c);
            out[k] = VPart[k];
            float* p = out[k].p;
            p[1] += static_cast<float>(i) * dl / 5;
            p[0] += p[0] > 0 ? dd : -dd;
            p[2] += p[2] > 0 ? dd : -dd;
        }
    // The twist grows linearly with the section number, and the two bends grow with its square, so
    // the top section turns by 25/5, which is 5 times the bend value. The turns are applied in
    // order: twist, then the Z bend, then the X bend.
    TurnSections(out, [&](QRV_Matrix r, int i) { QRV_MakeYRotationMatrix(r, static_cast<float>(i) * twist / 5); });
    TurnSections(out, [&](QRV_Matrix r, int i) { QRV_MakeZRotationMatrix(r, static_cast<float>(i * i) * bendZ / 5); });
    TurnSections(out, [&](QRV_Matrix r, int i) { QRV_MakeXRotationMatrix(r, static_cast<float>(i * i) * bendX / 5); });
}

void BuildBeams(Vibes& s)
{
    // shear_x is passed as the Z bend and shear_z as the X bend. The four extreme beams carry only
    // stretch or only twist.
    BuildCantilever(s.V, s.e, s.theta, s.shear_x, s.shear_z);
    if (!s.draw_extents)
        return;
    BuildCantilever(s.V1, s.max_tension, 0, 0, 0);
    BuildCantilever(s.V2, s.max_compression, 0, 0, 0);
    BuildCantilever(s.V3, 0, s.min_shear, 0, 0);
    BuildCantilever(s.V4, 0, s.max_shear, 0, 0);
}

void ApplyLoad(Vibes& s, const float m[7])
{
    // With D = 2, A = 3.14159 and J = 1.5708, and with E = 1 and v = 0.33, G = 0.665. The stress
    // is clamped to the range -1 to 1, so e stays in that range. For example, a torque T of 0.001
    // gives theta = 0.01 / (1.5708 * 0.665), which is about 0.00957.
    s.F = m[1] / 5000;
    s.A = D * 0.7853981633974483f * D;
    s.stress = std::clamp(s.F / s.A, -1.0f, 1.0f);
    s.e = s.stress / E;
    s.J = D * 0.09817477042468103f * D * D * D;
    s.G = v * (E * 0.5f) + E * 0.5f;
    s.T = m[4] / 50000;
    s.theta = s.T * L / (s.J * s.G);
    s.shear_x = -m[0] / 100000;
    s.shear_z = m[2] / 100000;
    // The rings store the negated values. The ring-down in Frame swings the beam from these means.
    s.average_e.Push(-s.e);
    s.average_shear.Push(-s.theta);
    s.average_shear_x.Push(-s.shear_x);
    s.average_shear_z.Push(-s.shear_z);
}

void Motion(Vibes& s, float m[7])
{
    // Only m[0] to m[5] are filtered, masked and scaled: translations by 1000 and rotations by
    // 700, both times the sensitivity.
    if (s.SingleAxisFilter)
        QRV_HighValuePassFilter(m, 6);
    if (!s.TransAllowed)
        m[0] = m[1] = m[2] = 0;
    if (!s.RotAllowed)
        m[3] = m[4] = m[5] = 0;
    for (int i = 0; i < 6; i++)
        m[i] = static_cast<float>(static_cast<double>(m[i]) * s.sensitivity * (i < 3 ? 1000.0 : 700.0));

    // The rings are cleared on the first motion after a motion in which all six values were zero.
    // This makes the next ring-down start from fresh means.
    if (s.ball_released)
        for (Ring* r : {&s.average_e, &s.average_shear, &s.average_shear_x, &s.average_shear_z})
            r->Clear();
    s.ball_released = std::all_of(m, m + 6, [](float x) { return x == 0.0f; });

    // In stress mode, the z translation and the z rotation are negated, and then both vectors are
    // turned from eye directions into world directions. eye_to_world is recomputed first, because
    // view moves can change world_to_eye. Setting TIME to 0 restarts the ring-down phase.
    if (s.apply_stress) {
        m[2] = -m[2];
        m[5] = -m[5];
        QRV_InvertMatrix(s.eye_to_world, s.world_to_eye);
        const QRV_Vector t = {m[0], m[1], m[2]}, r = {m[3], m[4], m[5]};
        QRV_Mult13x33(m, t, s.eye_to_world);
        QRV_Mult13x33(m + 3, r, s.eye_to_world);
        ApplyLoad(s, m);
        s.TIME = 0;
        s.firstTime++;
    } else {
        s.firstTime++;
        const QRV_Vector origin = {0, 0, 0};
        // Without stress mode, the motion moves the view about the world origin instead of loading
        // the beam.
        QRV_Object(s.world_to_eye, m, s.world_to_eye, origin, 0, s.state.slot());
    }
}

Request PressButton(Vibes& s, int button)
{
    using namespace demowin;
    switch (button) {
    case 1: return ToggleMotionKind(s.TransAllowed, s.RotAllowed);
    case 2: return ToggleMotionKind(s.RotAllowed, s.TransAllowed);
    case 3: return ToggleSwitch(s.SingleAxisFilter);
    case 4:
        // This zeroes the four extremes, so they start tracking again from rest.
        s.max_tension = s.max_compression = s.min_shear = s.max_shear = 0.0f;
        return kBeep;
    case 5: return HalveSensitivity(s.sensitivity);
    case 6: return DoubleSensitivity(s.sensitivity);
    case 7: return ToggleSwitch(s.draw_extents);
    case 8: return kBeepRezero;
    default: return kNothing;
    }
}

Request ReleaseButton(Vibes& s, int button)
{
    if (button != 9)
        return demowin::kNothing;
    // Only world_to_eye is reset here. eye_to_world is refreshed on the next stressed motion.
    ResetView(s.world_to_eye);
    return demowin::kBeep;
}

bool PressKey(Vibes& s, KeySym key)
{
    switch (key) {
    case XK_Print:
    case XK_Pause:
    case XK_Scroll_Lock: s.stop_drawing = !s.stop_drawing; break;
    case XK_Shift_L:
    case XK_Shift_R:
        // While Shift is held, apply_stress is 0, so Motion moves the view instead of loading the
        // beam.
        s.shift++;
        s.apply_stress = 0;
        break;
    case XK_Escape: return true;
    default: break;
    }
    return false;
}

bool ReleaseKey(Vibes& s, KeySym key)
{
    if (key == XK_Escape)
        return true;
    if (key == XK_Shift_L || key == XK_Shift_R) {
        s.shift--;
        s.apply_stress = 1;
    }
    return false;
}

FrameResult Frame(Vibes& s, Clock& clock, double now)
{
    FrameResult r;
    if (s.ball_released) {
        // The beam swings through its rest shape at 10 radians a second,
        // losing a tenth of its amplitude each frame.
        const float c = static_cast<float>(std::cos(s.TIME));
        // now is later than t_prev, so TIME decreases. Because cos is even, c is the same as for a
        // forward phase. Each frame the means shrink by a factor of 0.9, so after 10 frames they
        // are about 0.349 of their start.
        s.TIME += (clock.t_prev - now) * 10;
        clock.t_prev = now;
        s.damping_factor = 0.9f;
        s.e = c * s.average_e.mean;
        s.stress = E * s.e;
        s.theta = c * s.average_shear.mean;
        s.shear_x = c * s.average_shear_x.mean;
        s.shear_z = c * s.average_shear_z.mean;
        for (Ring* ring : {&s.average_e, &s.average_shear, &s.average_shear_x, &s.average_shear_z})
            ring->mean *= 0.9f;
    }
    // The extremes are updated on every frame, both while the device loads the beam and during the
    // ring-down.
    s.max_tension = std::max(s.max_tension, s.e);
    s.max_compression = std::min(s.max_compression, s.e);
    s.max_shear = std::max(s.max_shear, s.theta);
    s.min_shear = std::min(s.min_shear, s.theta);
    BuildBeams(s);

    // The beam counts as at rest only after release, in stress mode, and once both bends are below
    // kRest.
    const bool rested = s.ball_released && std::fabs(s.shear_z) < kRest && std::fabs(s.shear_x) < kRest &&
                        s.apply_stress == 1;
    if (s.stop_drawing) {
        // Frozen: once the beam has come to rest there is nothing more to
        // compute until the next device message.
        r.lastFrame = rested;
        return r;
    }
    QRV_CopyMatrix(s.modelMatrix, s.world_to_eye);
    r.lastFrame = rested;
    // Clearing waits until a motion has come (firstTime > 1). Before that, the first picture stays
    // on the window.
    if (now - clock.t_clear > kClearSeconds) {
        clock.t_clear = now;
        r.clear = s.firstTime > 1;
    }
    // firstTime 0 draws the first picture and becomes 1. At 1, frames stop until Motion raises it.
    // From 2 on, every frame draws.
    if (s.firstTime == 1) {
        // Nothing is drawn after the first picture until a motion comes:
        // wait for it rather than run empty frames.
        r.lastFrame = true;
        return r;
    }
    r.draw = true;
    if (s.firstTime == 0)
        s.firstTime = 1;
    return r;
}

void Draw(const Vibes& s, int width, int height, Picture& out)
{
    // Every colour list is emptied first. Without the extreme outlines, only the white list is
    // refilled.
    for (auto& list : out)
        list.clear();
    DrawBase(s, width, height, out[White]);
    DrawBeam(s, s.V, width, height, out[White]);
    if (!s.draw_extents)
        return;
    DrawBeam(s, s.V1, width, height, out[Cyan]);
    DrawBeam(s, s.V2, width, height, out[Blue]);
    DrawBeam(s, s.V3, width, height, out[Green]);
    DrawBeam(s, s.V4, width, height, out[Yellow]);
}

}  // namespace vibes
