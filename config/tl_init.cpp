// SPDX-License-Identifier: MIT
// The configuration record's defaults and its release, the keyword tables,
// and the parser of button key strings.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "tlconfig.h"

const char* const tlOwnerNames[3] = {"DORVELL", "USER", "OEM"};
const char* const tlPlatformNames[4] = {"DOS", "WINDOWS", "XWINDOWS", "WINDOWS_NT"};
const char* const tlLevelNames[3] = {"BEGINNER", "INTERMEDIATE", "EXPERT"};
const char* const tlOrientationNames[2] = {"HORIZONTAL", "VERTICAL"};
const char* const tlTrivialNames[3] = {"FALSE", "TRUE", "NEVER"};
const char* const tlDeviceNames[TL_NUM_DEVICES] = {"TESSLER", "K520XTR", "K210", "K310"};
const char* const tlModeNames[4] = {"HOLD", "SINGLE", "REPEAT_FEATHERED", "REPEAT_CONSTANT"};
const char* const tlCurveNames[TL_NUM_CURVES] = {"TV", "RV", "MOTION_DATA_1", "MOTION_DATA_2", "MOTION_DATA_3",
                                                 "MOTION_DATA_4", "MOTION_DATA_5", "MOTION_DATA_6", "BUTTON_CURVE"};

// Tessler buttons are lettered from 'A' (n 0 gives BUTTON_A_USER); the other devices are numbered
// from 1 (n 0 gives BUTTON_1_USER). snprintf truncates the key at size.
void TlButtonKey(char* out, int size, int device, int n, const char* set)
{
    if (device == TL_DEVICE_TESSLER)
        snprintf(out, static_cast<size_t>(size), "BUTTON_%c_%s", 'A' + n, set);
    else
        snprintf(out, static_cast<size_t>(size), "BUTTON_%d_%s", n + 1, set);
}

// Regions are numbered from 1, except the last, which is named NULL_REGION_BUTTON_CURVE_<set>.
void TlNullRegionKey(char* out, int size, int n, const char* set)
{
    if (n == TL_NUM_NULL_REGIONS - 1)
        snprintf(out, static_cast<size_t>(size), "NULL_REGION_BUTTON_CURVE_%s", set);
    else
        snprintf(out, static_cast<size_t>(size), "NULL_REGION_%d_%s", n + 1, set);
}

namespace {

void SetAxisMap(TlAxisMap& map, const char* text)
{
    // The text is kept as given, next to the decoded axis and reversed arrays.
    snprintf(map.text, sizeof map.text, "%s", text);
    for (int i = 0; i < 6; i++) {
        const char* letters = "XYZRUV";
        char c = text[i];
        // The letter's position in "XYZRUV" is the source axis (X 0 to V 5), and lower case marks
        // it reversed. For "XzYRvU", position 1 is 'z', which gives axis 2 with reversed 1. The
        // text must have six letters from that set.
        const char* at = strchr(letters, toupper(static_cast<unsigned char>(c)));
        map.axis[i] = static_cast<uint8_t>(at - letters);
        map.reversed[i] = islower(static_cast<unsigned char>(c)) ? 1 : 0;
    }
}

// Curve control points: rows 0 and 1 the abscissae (row 1 stretched by the
// square root of 3 for the two velocity sets), rows 2 to 4 fixed slopes.
void DefaultControlPoints(float (&cp)[TL_CP_ROWS][TL_CP_COLUMNS], bool velocity)
{
    // The abscissae split [-1, 1] into six equal steps. kRoot3 is the same row times √3; for
    // example 1/3 × 1.732051 ≈ 0.577350.
    static constexpr float kRow0[7] = {-1.0f, -2.0f / 3, -1.0f / 3, 0.0f, 1.0f / 3, 2.0f / 3, 1.0f};
    static constexpr float kRoot3[7] = {-1.732051f, -1.154701f, -0.577350f, 0.0f, 0.577350f, 1.154701f, 1.732051f};
    for (int j = 0; j < 7; j++) {
        cp[0][j] = kRow0[j];
        cp[1][j] = velocity ? kRoot3[j] : kRow0[j];
        // Rows 2 and 3 hold ±1/√2 and row 4 holds ±0.25. The sign is negative for columns 0 to 2
        // and positive from the middle column (j 3) on.
        cp[2][j] = cp[3][j] = j < 3 ? -0.7071068f : 0.7071068f;
        cp[4][j] = j < 3 ? -0.25f : 0.25f;
    }
}

// The default and user sets of device d start identical. The horizontal layout is "XYZRUV"; the
// vertical layout "XzYRvU" swaps Y and Z and reverses Z and V.
void InitDevice(TlConfig* c, int d)
{
    SetAxisMap(c->axisMapHrzDflt[d], "XYZRUV");
    SetAxisMap(c->axisMapVrtDflt[d], "XzYRvU");
    SetAxisMap(c->axisMapHrzUser[d], "XYZRUV");
    SetAxisMap(c->axisMapVrtUser[d], "XzYRvU");
    // currentAxisMap and currentSens point into c itself, so a byte-wise copy of the record still
    // points at the original.
    c->currentAxisMap[d] = &c->axisMapHrzUser[d];
    for (auto* maps : {c->motionMapPosDflt, c->motionMapNegDflt, c->motionMapPosUser, c->motionMapNegUser})
        for (TlMotionMap& m : maps[d])
            m = {TL_TYPE_AXIS, 0, -1, 0, 0, 0};
    for (auto* set : {c->buttonDflt, c->buttonUser})
        for (TlButtonMap& b : set[d])
            b = {TL_TYPE_UNDEFINED, 0, 0, 0};
    for (auto* set : {c->nullRegionDflt, c->nullRegionUser})
        for (TlNullRegion& n : set[d])
            n = {0.0f, -1.0f, 0.0f, 1.0f};
    for (float& t : c->tuningScalars[d])
        t = 1.0f;
    for (auto* set : {c->sensBegDflt, c->sensIntDflt, c->sensExpDflt, c->sensBegUser, c->sensIntUser, c->sensExpUser})
        for (float& s : set[d])
            s = 1.0f;
    // The current sensitivity is the user beginner set, in line with the TL_LEVEL_BEGINNER level
    // that TlInitConfigStructure sets.
    c->currentSens[d] = c->sensBegUser[d];
    c->samplingFrequency[d] = 14;
    for (int k = 0; k < TL_NUM_CURVES; k++)
        DefaultControlPoints(c->controlPoints[d][k], k < 2);
}

// The entries test in the loop lets a null array with a nonzero count through without touching
// entries[i].
void FreeFunctions(int count, TlFunctionEntry* entries)
{
    for (int i = 0; i < count && entries; i++)
        free(entries[i].actions);
    free(entries);
}

}  // namespace

void TlInitConfigStructure(TlConfig* c)
{
    if (!c)
        return;
    // Zeroing first leaves every pointer null and every count 0, which the free routines rely on
    // for anything never filled.
    memset(c, 0, sizeof *c);
    // -1 lies outside the indices of tlOwnerNames and tlPlatformNames.
    c->owner = -1;
    c->platform = -1;
    c->level = TL_LEVEL_BEGINNER;
    c->orientation = TL_ORIENTATION_HORIZONTAL;
    c->showInstructions = TL_NEVER;
    for (int i = 0; i < TL_NUM_AXES; i++) {
        c->appMin[i] = -1.0f;
        c->appMax[i] = 1.0f;
    }
    // Every device's high-pass mask starts at the same default as the current mask.
    for (int& mask : c->highPassMask)
        mask = TL_DEFAULT_HIGH_PASS;
    c->currentHighPassMask = TL_DEFAULT_HIGH_PASS;
    for (int d = 0; d < TL_NUM_DEVICES; d++)
        InitDevice(c, d);
}

void TlFreeArrayOfStrings(int count, char** strings)
{
    for (int i = 0; i < count && strings; i++)
        free(strings[i]);
    free(strings);
}

void TlFreeStringArray(TlTokenList* list)
{
    TlFreeArrayOfStrings(list->numItems, list->items);
    list->numItems = 0;
    list->items = nullptr;
}

void TlFreeMotionData(TlCurve* curve)
{
    free(curve->points);
    free(curve->segments);
    *curve = TlCurve{};
}

// Each string array, function table and flagged curve is freed, then the record is re-initialised.
// All pointers end up null again, so the record can be reused and a second call frees nothing
// twice.
void TlFreeConfigStructure(TlConfig* c)
{
    if (!c)
        return;
    TlFreeArrayOfStrings(c->numExecutables, c->executables);
    TlFreeArrayOfStrings(c->numCopyFiles, c->copyFiles);
    TlFreeArrayOfStrings(c->numInstructions, c->instructions);
    free(c->commandLine);
    for (int i = 0; i < c->numCustom && c->custom; i++)
        TlFreeStringArray(&c->custom[i]);
    free(c->custom);
    FreeFunctions(c->numButtonMasks, c->buttonMasks);
    FreeFunctions(c->numButtonNumbers, c->buttonNumbers);
    FreeFunctions(c->numButtonCharacters, c->buttonCharacters);
    for (int d = 0; d < TL_NUM_DEVICES; d++)
        for (int k = 0; k < TL_NUM_CURVES; k++)
            if (c->curveAllocated[d][k])
                TlFreeMotionData(&c->curves[d][k]);
    TlInitConfigStructure(c);
}

int TlParseKeyString(const char* keys, TlKeyAction** out)
{
    // There is one slot per character that may start an action, plus slot 0 for the count and a
    // spare. '[' is counted even though parsing stops there. For "+12 -13" room is 4.
    size_t room = 2;
    for (const char* p = keys; *p; p++)
        if (strchr("[+-!fF", *p))
            room++;
    TlKeyAction* actions = static_cast<TlKeyAction*>(calloc(room, sizeof(TlKeyAction)));
    if (!actions)
        return TL_OUT_OF_MEMORY;
    uint32_t n = 0;
    // Parsing ends at the first '['; anything after it is ignored.
    for (const char* p = keys; *p && *p != '[';) {
        const char prefix = *p++;
        if (!strchr("+-!fF", prefix) || !isdigit(static_cast<unsigned char>(*p)))
            continue;  // white space, unknown characters, a prefix without digits
        char* end;
        const unsigned long first = strtoul(p, &end, 10);
        p = end;
        unsigned long second = 0;
        // '!' never takes a ":second" part. The other prefixes accept "N:M", and a ':' without
        // digits after it leaves second at 0.
        if (prefix != '!' && *p == ':' && isdigit(static_cast<unsigned char>(p[1]))) {
            second = strtoul(p + 1, &end, 10);
            p = end;
        }
        TlKeyAction a{};
        switch (prefix) {
        case '+': a = {3, static_cast<uint32_t>(first), static_cast<uint32_t>(second)}; break;
        case '-': a = {2, static_cast<uint32_t>(first), static_cast<uint32_t>(second)}; break;
        case '!': a = {4, static_cast<uint32_t>(first), 0}; break;
        default:
            // Only function numbers 0 to 32 are kept, as codes 4 to 36; "f12" gives code 16.
            // Larger numbers are dropped without using a slot.
            if (first + 4 > 36)
                continue;
            // For 'f' and 'F' the ":second" value moves into the first value field, while '+' and
            // '-' keep the number and the second value in order.
            a = {static_cast<uint8_t>(first + 4), static_cast<uint32_t>(second), 0};
        }
        // Pre-increment leaves slot 0 for the count. "+30:2 f3" gives actions[1] = {3, 30, 2},
        // actions[2] = {7, 0, 0} and actions[0].value1 = 2. The caller owns the calloc'd array.
        actions[++n] = a;
    }
    actions[0].value1 = n;
    *out = actions;
    return TL_OK;
}
