// SPDX-License-Identifier: MIT
// Reading a configuration file of format 5.0 or 5.1 into the record.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <new>

#include "tlconfig.h"
#include "tldevkeys.h"

namespace {

// One lookup's value, released when it goes.
struct Value {
    // The parsed value of one lookup, freed by the destructor. Reader::Get refills this same
    // member, so one Value can serve several lookups in a row inside a function.
    TlTokenValue v{};
    ~Value() { TlFreeTokenValue(&v); }
    int lists() const { return v.numLists; }
    int items(int l = 0) const { return v.lists[l].numItems; }
    const char* at(int i, int l = 0) const { return v.lists[l].items[i]; }
    const char* first() const { return at(0); }
};

// Thrown by the Reader's allocation helpers, by ReadFunctions and by ReadCurve. TlReadConfigFile
// catches it and returns TL_OUT_OF_MEMORY.
struct OutOfMemory {};

// A read that cannot go on; caught at the top, never leaves the reader.
struct Failure {
    int code;
};

// Unwinds to the catch in TlReadConfigFile. Every Value still in scope is freed on the way by its
// destructor.
[[noreturn]] void Fail(int code)
{
    throw Failure{code};
}

// Holds the record being filled and the whole file text. Every reading step takes the same Reader
// by reference, so they all share its section cache.
struct Reader {
    TlConfig* c;
    char* text;

    // Where each section asked for begins (null: it has none). The text does
    // not change while it is read, so each section is looked for once.
    struct Section {
        const char* name;
        char* start;
    };
    // Caches up to 16 sections. Past that, Start still finds a section but searches the text each
    // time. The name pointer is stored rather than copied, so any name passed in must outlive the
    // Reader.
    Section sections[16] = {};
    int numSections = 0;

    // Checks the cache first. A miss asks TlFindSection and caches the answer, including a null
    // for a missing section, so an absent section is also searched for only once.
    char* Start(const char* section)
    {
        for (int i = 0; i < numSections; i++)
            if (strcmp(sections[i].name, section) == 0)
                return sections[i].start;
        char* start = nullptr;
        // Resetting to null on failure keeps a pointer that TlFindSection may have left set from
        // being cached as a real start.
        if (!TlFindSection(section, &start, text))
            start = nullptr;
        if (numSections < 16)
            sections[numSections++] = {section, start};
        return start;
    }

    // With a null section the key is searched in the whole text. Otherwise the search begins at
    // the section's cached start. It returns false when either the section or the key is missing.
    bool Get(Value& value, const char* key, const char* section)
    {
        if (!section)
            return TlGetToken(key, section, text, &value.v);
        char* start = Start(section);
        if (!start) {
            // The failing path never reaches TlGetTokenAt, so whatever an earlier lookup left in
            // this reused Value is released here.
            TlFreeTokenValue(&value.v);
            return false;
        }
        return TlGetTokenAt(key, start, &value.v);
    }

    char* Dup(const char* s)
    {
        char* copy = strdup(s);
        if (!copy)
            throw OutOfMemory{};
        return copy;
    }

    // A count of zero is raised to one, so an empty list still gets a non-null block and is not
    // taken for a failed allocation. calloc zeroes the memory.
    void* Alloc(size_t count, size_t size)
    {
        void* p = calloc(count ? count : 1, size);
        if (!p)
            throw OutOfMemory{};
        return p;
    }
};

// Returns the index of the exact, case-sensitive match in names, or -1. Callers treat -1 as a bad
// key or keep their default.
int Keyword(const char* value, const char* const* names, int count)
{
    for (int i = 0; i < count; i++)
        if (strcmp(value, names[i]) == 0)
            return i;
    return -1;
}

// snprintf truncates to size - 1 characters and always terminates. For example, a 10-character
// name in an 8-byte field keeps 7 characters.
void CopyCut(char* to, size_t size, const char* from)
{
    snprintf(to, size, "%s", from);
}

// A number that is the whole text.
bool Number(const char* s, float& out)
{
    // strtof must consume at least one character and stop at the end. "0.5" passes, while "0.5x"
    // and "" fail. Leading white space is accepted by strtof.
    char* end;
    out = strtof(s, &end);
    return end != s && *end == '\0';
}

bool TwoIntegers(const char* s, int& major, int& minor)
{
    // "5.1" gives 5 and 1. "5" fails because sscanf fills only one value. Text after the minor
    // number, as in "5.1x", is ignored.
    return sscanf(s, "%d.%d", &major, &minor) == 2;
}

// Copies the items of the first list into a new array of owned strings. Alloc zeroes the array, so
// if a Dup throws, the slots not yet copied stay null.
char** Strings(Reader& r, const Value& value, int& count)
{
    count = value.items();
    char** strings = static_cast<char**>(r.Alloc(static_cast<size_t>(count), sizeof(char*)));
    for (int i = 0; i < count; i++)
        strings[i] = r.Dup(value.at(i));
    return strings;
}

// APPLICATION_NAME (non-empty), OWNER and PLATFORM are required and fail with TL_BAD_KEY. LEVEL,
// ORIENTATION and DRIVER_TYPE are optional, and an unknown LEVEL or ORIENTATION keyword keeps the
// value set by TlInitConfigStructure.
void ReadIdentification(Reader& r)
{
    TlConfig* c = r.c;
    Value v;
    if (!r.Get(v, "APPLICATION_NAME", "IDENTIFICATION") || !*v.first())
        Fail(TL_BAD_KEY);
    CopyCut(c->appName, sizeof c->appName, v.first());
    // On an unknown owner, -1 is stored before Fail. The caller then frees the whole record
    // anyway.
    if (!r.Get(v, "OWNER", "IDENTIFICATION") || (c->owner = Keyword(v.first(), tlOwnerNames, 3)) < 0)
        Fail(TL_BAD_KEY);
    if (!r.Get(v, "PLATFORM", "IDENTIFICATION") || (c->platform = Keyword(v.first(), tlPlatformNames, 4)) < 0)
        Fail(TL_BAD_KEY);
    if (r.Get(v, "LEVEL", "IDENTIFICATION")) {
        int level = Keyword(v.first(), tlLevelNames, 3);
        if (level >= 0)
            c->level = level;
    }
    if (r.Get(v, "ORIENTATION", "IDENTIFICATION")) {
        int orientation = Keyword(v.first(), tlOrientationNames, 2);
        if (orientation >= 0)
            c->orientation = orientation;
    }
    if (r.Get(v, "DRIVER_TYPE", "IDENTIFICATION"))
        CopyCut(c->driverType, sizeof c->driverType, v.first());
}

// Every key in this section is optional. A missing key leaves the field as TlInitConfigStructure
// set it.
void ReadConfiguration(Reader& r)
{
    TlConfig* c = r.c;
    Value v;
    if (r.Get(v, "HIDE_FILE", "CONFIGURATION"))
        c->hideFile = strcmp(v.first(), "TRUE") == 0;
    if (r.Get(v, "EXECUTABLES", "CONFIGURATION"))
        c->executables = Strings(r, v, c->numExecutables);
    if (r.Get(v, "COPY_FILES", "CONFIGURATION"))
        c->copyFiles = Strings(r, v, c->numCopyFiles);
    if (r.Get(v, "INSTRUCTIONS", "CONFIGURATION"))
        c->instructions = Strings(r, v, c->numInstructions);
    if (r.Get(v, "COMMAND_LINE", "CONFIGURATION"))
        c->commandLine = r.Dup(v.first());
    if (r.Get(v, "CUSTOM", "CONFIGURATION")) {
        // One TlTokenList is made for each inner list of the CUSTOM value, and the lists keep
        // their own item counts.
        c->custom = static_cast<TlTokenList*>(r.Alloc(static_cast<size_t>(v.lists()), sizeof(TlTokenList)));
        c->numCustom = v.lists();
        for (int l = 0; l < v.lists(); l++) {
            c->custom[l].items = static_cast<char**>(r.Alloc(static_cast<size_t>(v.items(l)), sizeof(char*)));
            for (int i = 0; i < v.items(l); i++) {
                c->custom[l].items[i] = r.Dup(v.at(i, l));
                // numItems grows after each copy, so it always matches the strings actually held,
                // even if a later Dup throws.
                c->custom[l].numItems = i + 1;
            }
        }
    }
    if (r.Get(v, "SHOW_INSTRUCTIONS", "CONFIGURATION")) {
        int show = Keyword(v.first(), tlTrivialNames, 3);
        // An unknown keyword falls back to TL_NEVER rather than keeping the previous value.
        c->showInstructions = show >= 0 ? show : TL_NEVER;
    }
}

// Flags of a list: bit i is set for an item "ON", cleared for any other.
uint32_t Flags(const Value& v, uint32_t start, int most)
{
    // Bits past the item count or past `most` keep their bit from `start`. For example, start 0
    // with items {ON, OFF, ON} gives 5. The callers pass `most` of 11 or 32, which keeps the shift
    // inside 32 bits.
    for (int i = 0; i < v.items() && i < most; i++) {
        if (strcmp(v.at(i), "ON") == 0)
            start |= 1u << i;
        else
            start &= ~(1u << i);
    }
    return start;
}

void ReadTuning(Reader& r)
{
    TlConfig* c = r.c;
    Value v;
    char key[64];
    for (int n = 0; n < TL_NUM_AXES; n++) {
        // Keys count from 1, so axis index 0 reads MOTION_LABEL_1_POS and MOTION_LABEL_1_NEG.
        snprintf(key, sizeof key, "MOTION_LABEL_%d_POS", n + 1);
        if (r.Get(v, key, "TUNING"))
            CopyCut(c->motionLabelPos[n], TL_LABEL_SIZE, v.first());
        snprintf(key, sizeof key, "MOTION_LABEL_%d_NEG", n + 1);
        if (r.Get(v, key, "TUNING"))
            CopyCut(c->motionLabelNeg[n], TL_LABEL_SIZE, v.first());
        snprintf(key, sizeof key, "APP_MIN_%d", n + 1);
        // strtof without an end check turns text that is not a number into 0.
        if (r.Get(v, key, "TUNING"))
            c->appMin[n] = strtof(v.first(), nullptr);
        snprintf(key, sizeof key, "APP_MAX_%d", n + 1);
        if (r.Get(v, key, "TUNING"))
            c->appMax[n] = strtof(v.first(), nullptr);
    }
    static const char* const kMasks[6] = {"HPFM_BEG_DFLT", "HPFM_INT_DFLT", "HPFM_EXP_DFLT",
                                          "HPFM_BEG_USER", "HPFM_INT_USER", "HPFM_EXP_USER"};
    for (int i = 0; i < 6; i++)
        if (r.Get(v, kMasks[i], "TUNING"))
            c->highPassMask[i] = static_cast<int>(Flags(v, TL_DEFAULT_HIGH_PASS, 11));
    // Copies one of the user masks: index 4 for intermediate, 5 for expert, and 3 for any other
    // level. It depends on the level read in ReadIdentification, so it must run after that.
    c->currentHighPassMask = c->highPassMask[3 + (c->level == TL_LEVEL_INTERMEDIATE ? 1 : c->level == TL_LEVEL_EXPERT ? 2 : 0)];
    if (r.Get(v, "BIT_FIELD_DFLT", "TUNING"))
        c->bitFieldDflt = Flags(v, 0, 32);
    if (r.Get(v, "BIT_FIELD_USER", "TUNING"))
        c->bitFieldUser = Flags(v, 0, 32);
}

// Each inner list of exactly three items (name, label, value) becomes an entry; lists of any other
// length are skipped. That is why count can end below the number of lists allocated. Entries are
// written at entries[count], so count must hold the number already filled.
void ReadFunctions(Reader& r, const char* key, int type, int& count, TlFunctionEntry*& entries)
{
    Value v;
    if (!r.Get(v, key, "TUNING"))
        return;
    entries = static_cast<TlFunctionEntry*>(r.Alloc(static_cast<size_t>(v.lists()), sizeof(TlFunctionEntry)));
    for (int l = 0; l < v.lists(); l++) {
        if (v.items(l) != 3)
            continue;
        TlFunctionEntry& e = entries[count];
        CopyCut(e.name, sizeof e.name, v.at(0, l));
        CopyCut(e.label, sizeof e.label, v.at(1, l));
        if (type == TL_TYPE_MASK)
            e.mask = static_cast<uint32_t>(strtoul(v.at(2, l), nullptr, 16));
        else if (type == TL_TYPE_NUMBER)
            e.number = atoi(v.at(2, l));
        else {
            CopyCut(e.keys, sizeof e.keys, v.at(2, l));
            // The reader has no separate code for a key string TlParseKeyString rejects, so it
            // reports TL_OUT_OF_MEMORY.
            if (TlParseKeyString(e.keys, &e.actions) != TL_OK)
                throw OutOfMemory{};
        }
        // count grows only after the entry is complete, so a skipped or failed list never counts.
        count++;
    }
}

// A function name in the three tables; a later table's match wins.
void FindFunction(const TlConfig* c, const char* name, int& type, int& index)
{
    // Table position t is reported as the type: 0 for masks, 1 for numbers, 2 for characters. The
    // writer's FunctionName reads back in the same order.
    const struct {
        int count;
        const TlFunctionEntry* entries;
    } tables[3] = {{c->numButtonMasks, c->buttonMasks},
                   {c->numButtonNumbers, c->buttonNumbers},
                   {c->numButtonCharacters, c->buttonCharacters}};
    for (int t = 0; t < 3; t++)
        for (int i = 0; i < tables[t].count; i++)
            if (strcmp(tables[t].entries[i].name, name) == 0) {
                type = t;
                index = i;
                // The break leaves only the inner loop, so the search goes on into later tables.
                // Within one table the first match stands. When nothing matches, type and index
                // keep what they held.
                break;
            }
}

void ReadAxisMap(Reader& r, const char* section, const char* key, TlAxisMap& map)
{
    Value v;
    if (!r.Get(v, key, section))
        return;
    // Reads six positions. A letter from XYZRUV in either case picks axis 0 to 5, and lower case
    // marks it reversed. Any other character, or a position past the text, becomes '-' with axis
    // 255. For example, "xY" gives "xY----", axes {0, 1, 255, ...}, and reversed {1, 0, 0, ...}.
    const char* s = v.first();
    size_t n = strlen(s);
    for (int i = 0; i < 6; i++) {
        char ch = i < static_cast<int>(n) ? s[i] : '-';
        const char* at = strchr("XYZRUV", toupper(static_cast<unsigned char>(ch)));
        // strchr also matches the string's terminating null, so the ch test keeps a zero byte from
        // counting as an axis.
        if (ch && at) {
            map.text[i] = ch;
            map.axis[i] = static_cast<uint8_t>(at - "XYZRUV");
            map.reversed[i] = islower(static_cast<unsigned char>(ch)) ? 1 : 0;
        } else {
            map.text[i] = '-';
            map.axis[i] = 255;
            map.reversed[i] = 0;
        }
    }
    map.text[6] = '\0';
}

float Item(const Value& v, int i)
{
    // There is no end check, so an item that is not a number reads as 0.
    return strtof(v.at(i), nullptr);
}

void ReadMotionMap(Reader& r, const char* section, const char* key, TlMotionMap& m)
{
    Value v;
    if (!r.Get(v, key, section))
        return;
    // A lone value maps the motion to the axis when it is exactly AXIS, and to nothing otherwise.
    if (v.items() == 1) {  // a single value
        m.type = strcmp(v.first(), "AXIS") == 0 ? TL_TYPE_AXIS : TL_TYPE_UNDEFINED;
        return;
    }
    // The first item names a function in the three tables read earlier, and the second names the
    // mode.
    FindFunction(r.c, v.at(0), m.type, m.index);
    int mode = Keyword(v.at(1), tlModeNames, 4);
    // Gives, for each position in tlModeNames, how many items that mode needs. A value with too
    // few items leaves the map undefined, and mode and numbers keep what they held.
    static constexpr int kNeeded[4] = {4, 4, 3, 5};
    if (mode >= 0 && v.items() < kNeeded[mode]) {
        m.type = TL_TYPE_UNDEFINED;
    } else if (mode == TL_MODE_HOLD || mode == TL_MODE_SINGLE) {
        m.mode = mode;
        m.percentA = Item(v, 2);
        m.percentB = Item(v, 3);
    } else if (mode == TL_MODE_REPEAT_FEATHERED) {
        m.mode = mode;
        m.rate = Item(v, 2);
    } else if (mode == TL_MODE_REPEAT_CONSTANT) {
        m.mode = mode;
        m.percentA = Item(v, 2);
        m.percentB = Item(v, 3);
        m.rate = Item(v, 4);
    }
    // The clamping applies to whatever the map holds, including values kept from before. For
    // example, -150 becomes 100 and 40 stays 40. Rates keep their size but lose their sign.
    m.percentA = std::fmin(std::fabs(m.percentA), 100.0f);
    m.percentB = std::fmin(std::fabs(m.percentB), 100.0f);
    m.rate = std::fabs(m.rate);
}

void ReadButton(Reader& r, const char* section, const char* key, TlButtonMap& b)
{
    Value v;
    if (!r.Get(v, key, section))
        return;
    // With two or more items, an unrecognised mode keyword changes neither mode nor rate, though
    // type and index may already have been set by FindFunction.
    if (v.items() == 1) {  // a single value (UNDEFINED) leaves the button without a function
        b.type = TL_TYPE_UNDEFINED;
        return;
    }
    FindFunction(r.c, v.at(0), b.type, b.index);
    int mode = Keyword(v.at(1), tlModeNames, 4);
    if (mode == TL_MODE_HOLD || mode == TL_MODE_SINGLE) {
        b.mode = mode;
    } else if (mode == TL_MODE_REPEAT_CONSTANT) {
        if (v.items() < 3) {
            b.type = TL_TYPE_UNDEFINED;
        } else {
            b.mode = mode;
            b.rate = std::fabs(Item(v, 2));
        }
    }
}

// Only a value of exactly four numbers: NegMax, NegMin, PosMin, PosMax.
void ReadNullRegion(Reader& r, const char* section, const char* key, TlNullRegion& n)
{
    Value v;
    float f[4];
    if (!r.Get(v, key, section) || v.items() != 4)
        return;
    for (int i = 0; i < 4; i++)
        if (!Number(v.at(i), f[i]))
            return;
    // The negative bounds are clamped to [-1, 0] and the positive bounds to [0, 1]. The inner
    // bound is then pulled in to keep the order. For example, {-0.2, -0.5, 0.7, 0.3} becomes
    // {-0.2, -0.2, 0.3, 0.3}.
    n.negMax = std::clamp(f[0], -1.0f, 0.0f);
    n.negMin = std::clamp(f[1], -1.0f, 0.0f);
    n.posMin = std::clamp(f[2], 0.0f, 1.0f);
    n.posMax = std::clamp(f[3], 0.0f, 1.0f);
    if (n.negMax > n.negMin)
        n.negMin = n.negMax;
    if (n.posMax < n.posMin)
        n.posMin = n.posMax;
}

void ReadFloats(Reader& r, const char* section, const char* key, float* out, int most)
{
    Value v;
    if (!r.Get(v, key, section))
        return;
    // Fills at most `most` entries, and entries past the item count keep their values. A
    // non-number reads as 0.
    for (int i = 0; i < v.items() && i < most; i++)
        out[i] = strtof(v.at(i), nullptr);
}

// A list of lists whose items are each exactly `width` numbers, taken in
// order while they are; the count taken.
int NumberLists(const Value& v, int width, int most, float* out)
{
    int taken = 0;
    // List j fills out[j * width] to out[j * width + width - 1]. The scratch array f allows a
    // width of up to 8. For example, with width 2, the lists {0, 0}, {0.5, 0.25}, {1} give 2.
    for (int l = 0; l < v.lists() && taken < most; l++) {
        if (v.items(l) != width)
            break;
        float f[8];
        for (int i = 0; i < width; i++)
            if (!Number(v.at(i, l), f[i]))
                return taken;
        std::memcpy(out + taken * width, f, sizeof(float) * static_cast<size_t>(width));
        taken++;
    }
    return taken;
}

void ReadControlPoints(Reader& r, const char* section, int d, int k)
{
    char key[64];
    // The key is the curve's name followed by _CP.
    snprintf(key, sizeof key, "%s_CP", tlCurveNames[k]);
    Value v;
    if (!r.Get(v, key, section))
        return;
    float items[TL_CP_ITEMS][TL_CP_ROWS];
    int taken = NumberLists(v, TL_CP_ROWS, TL_CP_ITEMS, &items[0][0]);
    // Transposes the rows: item j of the file becomes column j of each row.
    for (int j = 0; j < taken; j++)
        for (int row = 0; row < TL_CP_ROWS; row++)
            r.c->controlPoints[d][k][row][j] = items[j][row];
    // Partial data is still stored, but only a full set of TL_CP_ITEMS lists marks it present, and
    // the writer writes only present sets.
    r.c->controlPointsPresent[d][k] = taken == TL_CP_ITEMS;
}

void SetCurve(Reader& r, int d, int k, const float* xy, int points)
{
    TlCurve& curve = r.c->curves[d][k];
    // The points are copied pair by pair from xy. curveAllocated marks that the curve holds
    // points, whether they came from the file or from the built-in defaults.
    curve.points = static_cast<TlCurvePoint*>(r.Alloc(static_cast<size_t>(points), sizeof(TlCurvePoint)));
    curve.numPoints = points;
    for (int i = 0; i < points; i++)
        curve.points[i] = {xy[2 * i], xy[2 * i + 1]};
    r.c->curveAllocated[d][k] = 1;
}

void ReadCurve(Reader& r, const char* section, int d, int k)
{
    Value v;
    if (!r.Get(v, tlCurveNames[k], section))
        return;
    // Room is made for two floats for each list. unique_ptr releases it when SetCurve throws or
    // the function returns.
    std::unique_ptr<float[]> xy(new (std::nothrow) float[2 * static_cast<size_t>(v.lists())]);
    if (!xy)
        throw OutOfMemory{};
    int points = NumberLists(v, 2, v.lists(), xy.get());
    // When not even the first pair is a valid pair of numbers, the curve is left as it was and not
    // marked present.
    if (points == 0)
        return;
    SetCurve(r, d, k, xy.get(), points);
    r.c->curvePresent[d][k] = 1;
}

// Values rounded to six decimals, as the curves are held.
float Six(double x)
{
    // Rounds to six decimals. For example, 1/3 becomes 0.333333.
    return static_cast<float>(std::round(x * 1e6) / 1e6);
}

// The Tessler's built-in response curves, for those the file does not give.
void DefaultTesslerCurves(Reader& r)
{
    const bool dos = r.c->platform == TL_PLATFORM_DOS;
    // The motion curve has steps + 1 points from 0 to 1 plus one more fixed point: 21 points on
    // DOS and 15 otherwise. y is x²(1+x)/2 on DOS and x² elsewhere; at x = 0.5 that is 0.1875 and
    // 0.25.
    const int steps = dos ? 19 : 13;
    float motion[2 * 21], button[2 * 21];
    for (int i = 0; i <= steps; i++) {
        double x = static_cast<double>(i) / steps;
        motion[2 * i] = Six(x);
        motion[2 * i + 1] = Six(dos ? x * x * (1 + x) / 2 : x * x);
    }
    motion[2 * (steps + 1)] = motion[2 * (steps + 1) + 1] = 1.73205f;
    // The button curve takes one more step and no extra point, which also gives 21 or 15 points.
    // The arrays are sized for 21.
    const int buttonSteps = steps + 1;
    for (int i = 0; i <= buttonSteps; i++) {
        double x = static_cast<double>(i) / buttonSteps;
        button[2 * i] = Six(x);
        button[2 * i + 1] = Six(dos ? x * x * (1 + x) / 2 : x * x);
    }
    const int d = TL_DEVICE_TESSLER;
    // Only curves 0, 1 and 8 get defaults, and only when the file neither gave them nor already
    // filled them.
    for (int k : {0, 1})
        if (!r.c->curvePresent[d][k] && !r.c->curveAllocated[d][k])
            SetCurve(r, d, k, motion, steps + 2);
    if (!r.c->curvePresent[d][8] && !r.c->curveAllocated[d][8])
        SetCurve(r, d, 8, button, buttonSteps + 1);
}

void MakeSegments(Reader& r, int d, int k)
{
    TlCurve& curve = r.c->curves[d][k];
    // Segment i joins point i to point i + 1, so that y equals slope · x + intercept. For example,
    // (0, 0) to (0.5, 0.25) gives slope 0.5 and intercept 0. Two points with equal x give slope 1
    // and intercept 0.
    if (curve.numPoints < 2)
        return;
    curve.segments = static_cast<TlCurveSegment*>(r.Alloc(static_cast<size_t>(curve.numPoints - 1), sizeof(TlCurveSegment)));
    curve.numSegments = curve.numPoints - 1;
    for (int i = 0; i + 1 < curve.numPoints; i++) {
        const TlCurvePoint a = curve.points[i], b = curve.points[i + 1];
        TlCurveSegment& s = curve.segments[i];
        s.xStart = a.x;
        s.xEnd = b.x;
        s.slope = a.x != b.x ? (b.y - a.y) / (b.x - a.x) : 1.0f;
        s.intercept = a.x != b.x ? a.y - s.slope * a.x : 0.0f;
    }
}

int SensIndex(int level)
{
    // Gives 1 for intermediate, 2 for expert, and 0 for any other level.
    return level == TL_LEVEL_INTERMEDIATE ? 1 : level == TL_LEVEL_EXPERT ? 2 : 0;
}

void ReadDevice(Reader& r, int d)
{
    TlConfig* c = r.c;
    const char* section = tlDeviceNames[d];
    // The device is read from the section named in tlDeviceNames. K520XTR alone falls back to a
    // KINETROPE section. A device with neither is not marked present, and its fields are left as
    // they were.
    if (!r.Start(section)) {
        if (d != TL_DEVICE_K520XTR || !r.Start("KINETROPE"))
            return;
        section = "KINETROPE";
    }
    c->devicePresent[d] = 1;

    // TlDeviceKeys pairs each key name with a pointer into the record. The type held in the
    // variant chooses the reader.
    for (TlDeviceKey& k : TlDeviceKeys(c, d)) {
        const char* key = k.key.c_str();
        if (auto* map = std::get_if<TlAxisMap*>(&k.value))
            ReadAxisMap(r, section, key, **map);
        else if (auto* motion = std::get_if<TlMotionMap*>(&k.value))
            ReadMotionMap(r, section, key, **motion);
        else if (auto* button = std::get_if<TlButtonMap*>(&k.value))
            ReadButton(r, section, key, **button);
        else if (auto* region = std::get_if<TlNullRegion*>(&k.value))
            ReadNullRegion(r, section, key, **region);
        else if (auto* values = std::get_if<std::span<float>>(&k.value))
            ReadFloats(r, section, key, values->data(), static_cast<int>(values->size()));
    }
    // The current map and sensitivity point at the user fields chosen by orientation and level,
    // both read in ReadIdentification.
    c->currentAxisMap[d] = c->orientation == TL_ORIENTATION_VERTICAL ? &c->axisMapVrtUser[d] : &c->axisMapHrzUser[d];
    float* userSens[3] = {c->sensBegUser[d], c->sensIntUser[d], c->sensExpUser[d]};
    c->currentSens[d] = userSens[SensIndex(c->level)];
    Value v;
    if (r.Get(v, "SAMPLING_FREQUENCY", section))
        c->samplingFrequency[d] = atoi(v.first());
    // The order matters here. Curves read from the file must be in place before the Tessler
    // defaults fill only the missing ones, and MakeSegments needs every curve's points to be
    // final.
    for (int k = 0; k < TL_NUM_CURVES; k++)
        ReadControlPoints(r, section, d, k);
    for (int k = 0; k < TL_NUM_CURVES; k++)
        ReadCurve(r, section, d, k);
    if (d == TL_DEVICE_TESSLER)
        DefaultTesslerCurves(r);
    for (int k = 0; k < TL_NUM_CURVES; k++)
        MakeSegments(r, d, k);
}

void ReadVersion(Reader& r)
{
    TlConfig* c = r.c;
    Value v;
    // When the VERSION section holds no VERSION key, a VERSION key anywhere in the text equal to
    // 4.0 marks the older format. Any other case is a bad key.
    if (!r.Get(v, "VERSION", "VERSION")) {
        if (r.Get(v, "VERSION", nullptr) && strtof(v.first(), nullptr) == 4.0f)
            Fail(TL_OLD_FORMAT);
        Fail(TL_BAD_KEY);
    }
    if (!TwoIntegers(v.first(), c->versionMajor, c->versionMinor))
        Fail(TL_BAD_KEY);
    // Accepts 5.0 and 5.1. For example, "4.9" gives TL_OLD_FORMAT, and "5.2" or "6.0" give
    // TL_NEW_FORMAT.
    if (c->versionMajor <= 4)
        Fail(TL_OLD_FORMAT);
    if (c->versionMajor > 5 || (c->versionMajor == 5 && c->versionMinor > 1))
        Fail(TL_NEW_FORMAT);
    if (!r.Get(v, "APPLICATION_NUMBER", "VERSION") || !TwoIntegers(v.first(), c->appNumberMajor, c->appNumberMinor))
        Fail(TL_BAD_KEY);
    if (!r.Get(v, "FILE_REVISION_NUMBER", "VERSION") ||
        !TwoIntegers(v.first(), c->fileRevisionMajor, c->fileRevisionMinor))
        Fail(TL_BAD_KEY);
}

}  // namespace

int TlReadConfigFile(TlConfig* c, const char* path)
{
    // These early returns happen before TlInitConfigStructure, so the record is left untouched.
    if (!c)
        return TL_NULL_RECORD;
    FILE* file = TlOpenText(path);
    if (!file)
        return TL_FILE_ERROR;
    char* text = TlReadText(file);
    fclose(file);
    if (!text)
        return TL_OUT_OF_MEMORY;
    TlInitConfigStructure(c);
    Reader r{c, text};
    int rc = TL_OK;
    try {
        // The version is checked first, so a file of another format fails before anything else is
        // read. Identification comes before tuning and devices, which use its level, platform and
        // orientation. The function tables come before devices, which FindFunction searches.
        ReadVersion(r);
        ReadIdentification(r);
        ReadConfiguration(r);
        ReadTuning(r);
        ReadFunctions(r, "BUTTON_MASKS", TL_TYPE_MASK, c->numButtonMasks, c->buttonMasks);
        ReadFunctions(r, "BUTTON_NUMBERS", TL_TYPE_NUMBER, c->numButtonNumbers, c->buttonNumbers);
        ReadFunctions(r, "BUTTON_CHARACTERS", TL_TYPE_CHARACTERS, c->numButtonCharacters, c->buttonCharacters);
        for (int d = 0; d < TL_NUM_DEVICES; d++)
            ReadDevice(r, d);
    } catch (Failure f) {
        rc = f.code;
    } catch (OutOfMemory) {
        rc = TL_OUT_OF_MEMORY;
    }
    // The text is released whatever the outcome; nothing in the record points into it, since every
    // string was copied with Dup.
    free(text);
    if (rc != TL_OK)
        TlFreeConfigStructure(c);  // nothing half-read stays: the defaults
    return rc;
}
