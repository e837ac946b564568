// SPDX-License-Identifier: MIT
#include "evdevmap.h"

#include <cstdlib>
#include <string_view>

#include "trans.h"
#include "udmodel.h"
#include "uifilter.h"

namespace {

constexpr int32_t kLargestRaw = -32768;  // the device's widest 16-bit value
// Shaped value times milliseconds for one high-resolution wheel unit: a
// value at its limit (32766) scrolls about forty clicks a second, one at a
// fortieth of it about one.
constexpr int64_t kShapedMsPerHiRes = 6800;
// A packet's period counts for at most this long: the first packet after a
// pause carries the whole pause.
constexpr int32_t kLongestPeriodMs = 50;
constexpr int32_t kLinePeriodMs = 17;  // a packet period that says nothing

void Put(EvdevFrame& f, uint16_t type, uint16_t code, int32_t value)
{
    f.events[static_cast<size_t>(f.count++)] = {type, code, value};
}

void EndFrame(EvdevFrame& f)
{
    if (f.count > 0)
        Put(f, EV_SYN, SYN_REPORT, 0);
}

int32_t Clamp(int32_t v, int32_t range)
{
    return v > range ? range : v < -range ? -range : v;
}

// Adds units to one wheel and says how many legacy clicks they complete. A
// turn the other way starts the count afresh, as a wheel's notch would.
int32_t Clicks(int32_t& hiRes, int32_t units)
{
    if ((hiRes > 0 && units < 0) || (hiRes < 0 && units > 0))
        hiRes = 0;
    hiRes += units;
    const int32_t clicks = hiRes / kEvdevHiResPerClick;  // toward zero
    hiRes -= clicks * kEvdevHiResPerClick;
    return clicks;
}

}  // namespace

std::string EvdevDeviceName(const UdDevInfo& info)
{
    // The K520 family's one model: the device layer names the family, the
    // identification line the model.
    if (const std::string_view full = UdDevModelOf(info).fullName; !full.empty())
        return std::string(full);
    return info.model[0] ? std::string(info.model) : std::string("Kinetrope");
}

EvdevRanges EvdevAxisRanges(const TlConfig& c, int d)
{
    EvdevRanges r;
    const float* sens = d >= 0 && d < TL_NUM_DEVICES ? c.currentSens[d] : nullptr;
    for (int i = 0; i < 6; i++) {
        // The pipeline's own scaling of the widest value: the clamp and the
        // truncation are those the motion gets.
        const int32_t v = sens ? std::abs(UdUiScaleAxis(kLargestRaw, sens, c.tuningScalars[d][i], i)) : 32766;
        r[static_cast<size_t>(i)] = v > 0 ? v : 1;
    }
    return r;
}

EvdevFrame EvdevJoystickFrame(const UdEvent& ev, const EvdevRanges& ranges)
{
    EvdevFrame f{};
    switch (ev.kind) {
    case UD_EVENT_MOTION:
    case UD_EVENT_MOTION_REST:
        for (size_t i = 0; i < 6; i++)
            Put(f, EV_ABS, kEvdevAxisCodes[i], ev.kind == UD_EVENT_MOTION ? Clamp(ev.axes[i], ranges[i]) : 0);
        break;
    case UD_EVENT_BUTTON: {
        const bool press = ev.pressed != 0;
        const int n = UdTransButtonNumber(static_cast<uint32_t>(press ? ev.pressed : ev.released));
        if (n >= 1 && n <= kEvdevButtons)
            Put(f, EV_KEY, static_cast<uint16_t>(BTN_TRIGGER + n - 1), press ? 1 : 0);
        break;
    }
    default:
        break;
    }
    EndFrame(f);
    return f;
}

EvdevFrame EvdevScrollFrame(EvdevScroll& s, const UdEvent& ev)
{
    EvdevFrame f{};
    if (ev.kind == UD_EVENT_MOTION_REST)
        s.fraction = {0, 0};
    if (ev.kind != UD_EVENT_MOTION)
        return f;
    const int32_t period = ev.period > 0 ? std::min(ev.period, kLongestPeriodMs) : kLinePeriodMs;
    // A wheel turned away from the user scrolls up: pushing the ball away
    // (negative TZ) does the same. Right is right.
    const int32_t value[2] = {-ev.axes[2], ev.axes[0]};
    static constexpr uint16_t kHiRes[2] = {REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES};
    static constexpr uint16_t kLegacy[2] = {REL_WHEEL, REL_HWHEEL};
    for (size_t k = 0; k < 2; k++) {
        int64_t& fraction = s.fraction[k];
        fraction += static_cast<int64_t>(value[k]) * period;
        const auto units = static_cast<int32_t>(fraction / kShapedMsPerHiRes);
        fraction -= static_cast<int64_t>(units) * kShapedMsPerHiRes;
        if (units == 0)
            continue;
        Put(f, EV_REL, kHiRes[k], units);
        if (const int32_t clicks = Clicks(s.hiRes[k], units))
            Put(f, EV_REL, kLegacy[k], clicks);
    }
    EndFrame(f);
    return f;
}
