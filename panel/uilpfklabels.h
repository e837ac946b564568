// SPDX-License-Identifier: MIT
// The labels of the LPFK keys: the CATIA function names they may carry,
// the label file qrvlpfk.cfg that replaces the built-in lists, and the
// palette line of a configuration's CUSTOM list that holds the 32 labels.
// Plain functions on plain records: no display needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tlconfig.h"

inline constexpr int LPFK_KEYS = 32;
inline constexpr int LPFK_MAX_NAMES = 255;
inline constexpr size_t LPFK_NAME_MAX = 32;    // characters kept of a label file's line
inline constexpr size_t LPFK_LABEL_MAX = 47;   // characters of a palette label
inline constexpr const char* LPFK_PALETTE_TITLE = "LPFK Palette 1";
inline constexpr const char* LPFK_LABEL_FILE = "qrvlpfk.cfg";

// The built-in lists, used when no label file is found.
extern const char* const QRV_CatiaDefaultList[LPFK_KEYS];
extern const char* const QRV_CatiaList[167];

struct LpfkStrings {
    std::vector<std::string> defaults;  // the default labels of keys 1 to 32 (fewer from a short file)
    std::vector<std::string> names;     // the function names the Labels screen offers
};

// A label file's text: lines 1 to 32 the default labels, then up to 255
// names; each line without its line break, cut to 32 characters.
LpfkStrings LpfkParseLabels(std::string_view text);
// The label file of the installation directory, else of the current
// directory, else the built-in lists; read on the first call only.
const LpfkStrings& loadStrings();
// Forgets the lists read, so that the next loadStrings reads again.
void LpfkForgetStrings();
// The default label of key k (0 to 31): a blank where a short file has none.
std::string LpfkDefaultLabel(int key);

// Appends a CUSTOM line: the title, then the texts.
void addCustomString(TlConfig* config, const char* title, const char* const* texts, int count);
// The position of the text in the list, or -1.
int LpfkFindString(const char* text, const char* const* list, int count);
// The names that are not among the labels, in the names' order; their number.
int ExclusiveList(const char** out, const char* const* labels, const char* const* names, int labelCount,
                  int nameCount);

// The configuration's palette line (the title and 32 labels), or null. The
// first CUSTOM line names the help file, so the palette is looked for after it.
TlTokenList* UiLpfk_Palette(const TlConfig* config);
// The palette, added with the default labels when the configuration has none.
TlTokenList* UiLpfk_EnsurePalette(TlConfig* config);
// The default labels over the palette, which is added when there is none.
void UiLpfk_RestoreDefaultPalette(TlConfig* config);
// Label k (0 to 31) of the palette in place of key k's text.
void UiLpfk_SetPaletteLabel(TlConfig* config, int key, const char* label);
// The label of key k (0 to 31): the palette's, else the default.
std::string UiLpfk_KeyLabel(const TlConfig* config, int key);
