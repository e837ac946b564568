// SPDX-License-Identifier: MIT
#include "uilpfklabels.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "sysroot.h"

// The default label of each key, in key order; BuiltIn copies these when no label file is read.
const char* const QRV_CatiaDefaultList[LPFK_KEYS] = {
    "POINT", "LINE", "CURVE2", "PLANE", "LIMIT1", "SURF1", "TEXTD2", "DIMENS2",
    "AUXVIEW2", "PARAM3D", "TEXT", "CURVE1", "ANALYSIS", "TRANSFOR", "UTILITY", "SOLIDE",
    "ERASE", "IDENTIFY", "DETAIL", "PLOT", "AXIS", "LIMIT2", "IMAGE", "STANDARD",
    "GRAPHIC", "LAYER", "SETS", "MODELS", "FILE", "INTERRUP", "YES", "NO",
};

// The function names offered on the Labels screen when no label file is read.
const char* const QRV_CatiaList[167] = {
    "ADMBASE", "ADMCSB", "ADMLIB", "ANALYSIS", "ANELFINI", "ANMANAGE", "ANMESH", "ANMESHT",
    "ANPHYSIC", "ANSOLID", "ANVISU", "ARC", "ASDESIGN", "ASSEMBLY", "ATTRIBUT", "AUXVIEW",
    "AUXVIEW2", "AXIS", "BACK", "BENDPART", "BLENSURF", "BOX", "CALS", "CDMLIB",
    "CLOUD", "COMBIVU", "COMPARE", "CONTROLR", "COUPLER", "COVERAS", "COVERST", "COVFIBER",
    "COV_ENG", "COV_MAN", "CSB", "CURVE1", "CURVE2", "DATABASE", "DBGFON", "DETAIL",
    "DEVELOP", "DIMENS", "DIMENS2", "DRAFT", "DRAFTSOL", "DRW->SPC", "DRWSTD", "E3DEVICE",
    "E3FORMBD", "E3FSETUP", "E3INSTAL", "E3MANAGE", "E3PLACE", "ERASE", "EXPLODE", "FD&T",
    "FILE", "FITTING", "FLATPAT", "FORMTOOL", "FTRCLASS", "GEODESIC", "GEOPAR", "GLOBDEF",
    "GRAPHIC", "GROUP", "IDENTIFY", "IMAGE", "INTERFER", "INTERRUP", "IUA", "KEEP",
    "KINEMAT", "KINEMUSE", "K_RULES", "LAW", "LAYER", "LHVERIF", "LIBRARY", "LICENSE",
    "LIMIT1", "LIMIT2", "LINE", "MARKUP", "MATERIAL", "MERGE", "MFGDIES", "MFGPRISM",
    "MFGPROG", "MFGVIEW", "MODELS", "MOLDPART", "NCDRILL", "NCEDIT", "NCFILE", "NCLATHE",
    "NCMILL", "NCSTD", "NCSTUDY", "NCVERIF", "NESTING", "NET1", "NET2", "NO",
    "NURBSCRV", "NURBSSRF", "OPERATE", "PARAM3D", "PARAMLNK", "PART", "PATCH", "PATHWAYS",
    "PATTERN", "PICTURE", "PLANE", "PLOT", "POINT", "POLYGON", "PUBLISH", "RASTER",
    "RECORD", "REMOTE", "REPORTER", "ROBOT", "ROBUSE", "RULFILET", "SCHEMA", "SCHEMA2",
    "SECTION", "SETS", "SHADES", "SHADING", "SHAPE", "SHIDRES", "SHIPBLD", "SKIN",
    "SOLIDE", "SOLIDEMF", "SOLIDM", "SOLIDM>E", "SPC->DR2", "SPC->DRW", "SPLINE", "SPTCREAT",
    "SPTPLACE", "STANDARD", "STL", "STRUCTUR", "STUDIO", "SURF1", "SURF2", "SYMBOL",
    "TASK", "TEXT", "TEXTD2", "TEXTUR3D", "TOPOLOGY", "TRANSFOR", "TUBCLASS", "TUBING",
    "TUBSET", "TUINSTAL", "USER_ATR", "UTILITY", "WALKVIEW", "WORKCELL", "YES",
};

namespace {

// A palette line holds 33 items: the title at index 0 and the label of key k at index 1 + k.
constexpr int kPaletteValues = 1 + LPFK_KEYS;  // the title and the labels
// The help file a configuration without CUSTOM lines has (its first line names it).
constexpr const char* kDefaultHelpFile = "README.Qorvane";

// Empty until the first loadStrings call fills it; LpfkForgetStrings empties it again.
std::optional<LpfkStrings> loaded;

// Returns nullopt only when the file cannot be opened. An empty file gives an empty string, which
// then parses to empty lists rather than to the built-in ones.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LpfkStrings BuiltIn()
{
    LpfkStrings s;
    s.defaults.assign(std::begin(QRV_CatiaDefaultList), std::end(QRV_CatiaDefaultList));
    s.names.assign(std::begin(QRV_CatiaList), std::end(QRV_CatiaList));
    return s;
}

// Only a line of exactly 33 items whose first item equals the palette title counts; a title line
// with another count is passed over.
bool IsPalette(const TlTokenList& line)
{
    return line.numItems == kPaletteValues && line.items && line.items[0] &&
           strcmp(line.items[0], LPFK_PALETTE_TITLE) == 0;
}

// Makes room for one more CUSTOM line; null when out of memory.
TlTokenList* AddLine(TlConfig* c)
{
    // The array grows by one entry. When realloc fails, both the old array and numCustom stay as
    // they were.
    auto* grown = static_cast<TlTokenList*>(realloc(c->custom, sizeof(TlTokenList) * static_cast<size_t>(c->numCustom + 1)));
    if (!grown)
        return nullptr;
    c->custom = grown;
    // The count is raised before the entry is filled, and the new entry is zeroed so that its
    // items are null and its count is 0.
    TlTokenList* line = &c->custom[c->numCustom++];
    *line = {};
    return line;
}

// When the CUSTOM list is empty, a title-only help-file line goes in first, so the palette lands
// at index 1, where UiLpfk_Palette begins its search.
void AddDefaultPalette(TlConfig* c)
{
    // The palette must not become the first line, which names the help file.
    if (c->numCustom == 0) {
        const char* none = nullptr;
        addCustomString(c, kDefaultHelpFile, &none, 0);
    }
    // labels owns the strings, so the pointers in texts stay valid until addCustomString has
    // duplicated them.
    std::vector<std::string> labels(LPFK_KEYS);
    std::vector<const char*> texts(LPFK_KEYS);
    for (int k = 0; k < LPFK_KEYS; k++) {
        labels[k] = LpfkDefaultLabel(k);
        texts[k] = labels[k].c_str();
    }
    addCustomString(c, LPFK_PALETTE_TITLE, texts.data(), LPFK_KEYS);
}

}  // namespace

LpfkStrings LpfkParseLabels(std::string_view text)
{
    LpfkStrings s;
    size_t line = 0;
    // Each line is taken in turn until the text runs out or 255 names have been kept. The 32
    // default lines do not count toward that limit.
    while (!text.empty() && s.names.size() < LPFK_MAX_NAMES) {
        const size_t end = text.find('\n');
        // At most 32 characters are kept: a 40-character line keeps its first 32, and the
        // remaining 8 are skipped along with the line break.
        std::string value(text.substr(0, std::min(end, LPFK_NAME_MAX)));
        // A last line with no line break uses up the rest of the text. A trailing line break
        // leaves the text empty, so it adds no empty entry.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        value.resize(strnlen(value.c_str(), value.size()));  // a NUL ends the text of a line
        if (line++ < LPFK_KEYS)
            s.defaults.push_back(std::move(value));
        else
            s.names.push_back(std::move(value));
    }
    return s;
}

const LpfkStrings& loadStrings()
{
    if (loaded)
        return *loaded;
    // The installed file is tried first and ./qrvlpfk.cfg second; the built-in lists are used only
    // when neither can be opened.
    const std::string installed = qrv::SysPath(std::string(qrv::kInstallDir) + "/" + LPFK_LABEL_FILE);
    std::optional<std::string> text = ReadFile(installed);
    if (!text)
        text = ReadFile(std::string("./") + LPFK_LABEL_FILE);
    loaded = text ? LpfkParseLabels(*text) : BuiltIn();
    return *loaded;
}

void LpfkForgetStrings()
{
    loaded.reset();
}

std::string LpfkDefaultLabel(int key)
{
    const LpfkStrings& s = loadStrings();
    // A key outside the defaults read gets a single blank: a file of 20 lines leaves keys 20 to 31
    // blank.
    return key >= 0 && static_cast<size_t>(key) < s.defaults.size() ? s.defaults[key] : " ";
}

void addCustomString(TlConfig* c, const char* title, const char* const* texts, int count)
{
    TlTokenList* line = AddLine(c);
    if (!line)
        return;
    // There is room for the title and count texts. calloc's zeroing leaves any slot not filled as
    // null, and a null text is stored as an empty string.
    line->items = static_cast<char**>(calloc(static_cast<size_t>(count + 1), sizeof(char*)));
    if (!line->items)
        return;
    line->items[0] = strdup(title);
    line->numItems = 1;
    for (int i = 0; i < count; i++)
        line->items[line->numItems++] = strdup(texts[i] ? texts[i] : "");
}

// Null entries never match. The first match wins when the list holds the same text twice.
int LpfkFindString(const char* text, const char* const* list, int count)
{
    for (int i = 0; i < count; i++)
        if (list[i] && strcmp(list[i], text) == 0)
            return i;
    return -1;
}

// out needs room for nameCount entries. A name is kept when no label equals it, so names that are
// already on a key drop out while the names' order is kept.
int ExclusiveList(const char** out, const char* const* labels, const char* const* names, int labelCount, int nameCount)
{
    int n = 0;
    for (int i = 0; i < nameCount; i++)
        if (LpfkFindString(names[i], labels, labelCount) < 0)
            out[n++] = names[i];
    return n;
}

TlTokenList* UiLpfk_Palette(const TlConfig* c)
{
    for (int l = 1; l < c->numCustom; l++)
        if (IsPalette(c->custom[l]))
            return &c->custom[l];
    return nullptr;
}

TlTokenList* UiLpfk_EnsurePalette(TlConfig* c)
{
    // The palette is looked up again after adding it, so the result is null when the added line
    // failed to allocate or did not come out as a 33-item palette.
    if (!UiLpfk_Palette(c))
        AddDefaultPalette(c);
    return UiLpfk_Palette(c);
}

void UiLpfk_RestoreDefaultPalette(TlConfig* c)
{
    TlTokenList* palette = UiLpfk_Palette(c);
    // A newly added palette already carries the default labels, so nothing is left to overwrite.
    if (!palette) {
        AddDefaultPalette(c);
        return;
    }
    for (int k = 0; k < LPFK_KEYS; k++)
        UiLpfk_SetPaletteLabel(c, k, LpfkDefaultLabel(k).c_str());
}

void UiLpfk_SetPaletteLabel(TlConfig* c, int key, const char* label)
{
    TlTokenList* palette = UiLpfk_Palette(c);
    if (!palette || key < 0 || key >= LPFK_KEYS)
        return;
    // The label is cut to 47 characters. The old label is freed only after the copy succeeds, so a
    // failed copy keeps the old label.
    char* copy = strndup(label, LPFK_LABEL_MAX);
    if (!copy)
        return;
    free(palette->items[1 + key]);
    palette->items[1 + key] = copy;
}

std::string UiLpfk_KeyLabel(const TlConfig* c, int key)
{
    // A null palette item reads as an empty string. With no palette, or with a key outside 0 to
    // 31, the default label is used, which is a blank for such keys.
    if (const TlTokenList* palette = UiLpfk_Palette(c); palette && key >= 0 && key < LPFK_KEYS)
        return palette->items[1 + key] ? palette->items[1 + key] : "";
    return LpfkDefaultLabel(key);
}
