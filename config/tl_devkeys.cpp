// SPDX-License-Identifier: MIT
#include "tldevkeys.h"

#include <cstdio>

namespace {

// Index 0 of this table goes with the ...Dflt fields and index 1 with the ...User fields in every
// helper below, so the set loop picks the storage and the key suffix together.
constexpr const char* kSets[2] = {"DFLT", "USER"};

// The third member of each entry is text placed before the key. Only the default set's horizontal
// key carries the section heading; the user set starts with a blank line.
void AxisMaps(std::vector<TlDeviceKey>& keys, TlConfig* c, int d)
{
    TlAxisMap* maps[2][2] = {{&c->axisMapHrzDflt[d], &c->axisMapVrtDflt[d]},
                             {&c->axisMapHrzUser[d], &c->axisMapVrtUser[d]}};
    for (int set = 0; set < 2; set++) {
        keys.push_back({std::string("AXIS_MAP_HRZ_") + kSets[set], maps[set][0],
                        set ? "\n" : "; Axis Mappings (XYZRUV is the default)\n"});
        keys.push_back({std::string("AXIS_MAP_VRT_") + kSets[set], maps[set][1], ""});
    }
}

void MotionMaps(std::vector<TlDeviceKey>& keys, TlConfig* c, int d)
{
    char key[64];
    for (int set = 0; set < 2; set++) {
        for (int n = 0; n < TL_NUM_AXES; n++) {
            // Keys run MOTION_MAP_1_POS_DFLT, MOTION_MAP_1_NEG_DFLT, MOTION_MAP_2_POS_DFLT and so
            // on, one POS and one NEG key per axis.
            TlMotionMap* pos = set ? &c->motionMapPosUser[d][n] : &c->motionMapPosDflt[d][n];
            TlMotionMap* neg = set ? &c->motionMapNegUser[d][n] : &c->motionMapNegDflt[d][n];
            snprintf(key, sizeof key, "MOTION_MAP_%d_POS_%s", n + 1, kSets[set]);
            // Only axis 1 of each set gets leading text: the heading for the default set and a
            // blank line for the user set.
            keys.push_back({key, pos, n ? "" : set ? "\n" : "\n; Motion Mapping\n"});
            snprintf(key, sizeof key, "MOTION_MAP_%d_NEG_%s", n + 1, kSets[set]);
            keys.push_back({key, neg, ""});
        }
    }
}

void Buttons(std::vector<TlDeviceKey>& keys, TlConfig* c, int d)
{
    // Tessler devices use their own button count, and TlButtonKey names their buttons by letter
    // (BUTTON_A_DFLT) instead of by number.
    const int buttons = d == TL_DEVICE_TESSLER ? TL_TESSLER_BUTTONS : TL_NUM_BUTTONS;
    char key[64];
    for (int set = 0; set < 2; set++) {
        for (int n = 0; n < buttons; n++) {
            TlButtonKey(key, sizeof key, d, n, kSets[set]);
            TlButtonMap* b = set ? &c->buttonUser[d][n] : &c->buttonDflt[d][n];
            keys.push_back({key, b, n ? "" : set ? "\n" : "\n; The Button Mappings.\n"});
        }
    }
}

void NullRegions(std::vector<TlDeviceKey>& keys, TlConfig* c, int d)
{
    char key[64];
    for (int set = 0; set < 2; set++) {
        for (int n = 0; n < TL_NUM_NULL_REGIONS; n++) {
            // The last region of each set is keyed as the button curve's region instead of by
            // number.
            TlNullRegionKey(key, sizeof key, n, kSets[set]);
            TlNullRegion* r = set ? &c->nullRegionUser[d][n] : &c->nullRegionDflt[d][n];
            keys.push_back({key, r, n ? "" : set ? "\n" : "\n; Null Regions. { NegMax, NegMin, PosMin, PosMax }\n"});
        }
    }
}

void Scalars(std::vector<TlDeviceKey>& keys, TlConfig* c, int d)
{
    // Tuning scalars have a single set, so unlike the other groups there is no DFLT/USER pair. The
    // span covers TL_NUM_AXES floats of device d.
    keys.push_back({"TUNING_SCALARS", std::span<float>(c->tuningScalars[d], TL_NUM_AXES), "\n; Tuning Scalars\n"});
    const struct {
        const char* key;
        float* values;
        const char* before;
    } sens[6] = {{"SENS_BEG_DFLT", c->sensBegDflt[d], "\n; Sensitivity Values\n"},
                 {"SENS_INT_DFLT", c->sensIntDflt[d], ""},
                 {"SENS_EXP_DFLT", c->sensExpDflt[d], ""},
                 {"SENS_BEG_USER", c->sensBegUser[d], "\n"},
                 {"SENS_INT_USER", c->sensIntUser[d], ""},
                 {"SENS_EXP_USER", c->sensExpUser[d], ""}};
    for (const auto& s : sens)
        keys.push_back({s.key, std::span<float>(s.values, TL_NUM_SENS), s.before});
}

}  // namespace

// The keys come in a fixed order: axis maps, motion maps, buttons, null regions, scalars. Every
// entry points into c, so c must outlive the returned vector.
std::vector<TlDeviceKey> TlDeviceKeys(TlConfig* c, int d)
{
    std::vector<TlDeviceKey> keys;
    AxisMaps(keys, c, d);
    MotionMaps(keys, c, d);
    Buttons(keys, c, d);
    NullRegions(keys, c, d);
    Scalars(keys, c, d);
    return keys;
}
