// SPDX-License-Identifier: MIT
#include "uilook.h"

#include <cstdio>

#include "udui.h"
#include "uidata.h"

namespace {

// Tag and name of each font, by its place in the font table.
struct FontName {
    // The tag under which the font is entered in its Motif font list.
    const char* tag;
    const char* name;
};
// Indexed by font slot, so the order must follow the slot constants that callers use, such as
// UI_BUTTON_LABEL_FONT.
constexpr FontName fontList[UI_NUM_FONTS] = {
    {"UiTabFont", "-adobe-helvetica-bold-r-normal--12-120-75-75-p-70-iso8859-1"},
    {"UiButtonFont", "-adobe-helvetica-bold-r-normal--14-100-100-100-p-82-iso8859-1"},
    {"UiButtonLabelFont", "-adobe-helvetica-bold-r-normal--17-120-100-100-p-92-iso8859-1"},
    {"UiDescriptFont", "-adobe-helvetica-bold-r-normal--18-180-75-75-p-103-iso8859-1"},
    {"UiMenuFont", "-adobe-helvetica-bold-r-normal--11-80-100-100-p-60-iso8859-1"},
    {"UiTooltipFont", "-adobe-helvetica-bold-r-normal--12-120-75-75-p-70-iso8859-1"},
    {"UiSmallFont", "-adobe-helvetica-medium-r-normal--8-80-75-75-p-46-iso8859-1"},
};
// Every X server has this one.
constexpr const char* kFallbackFont = "fixed";

// Colour names per slot: the usual set and the Unigraphics set.
constexpr int kNameSize = 256;
// Indexed by colour slot. Slot 0 is also the border of a set toggle, and slot 3 the border of an
// unset one.
constexpr const char* kDefaultColors[UI_NUM_COLORS] = {"white", "blue",  "blue",        "black",
                                                       "grey",  "yellowgreen", "black", "black"};
constexpr const char* kUnigraphicsColors[UI_NUM_COLORS] = {"black", "light gray",   "light blue", "grey35",
                                                           "white", "yellow green", "white",      "black"};
// The working names, filled from the defaults on first use and then overridden slot by slot.
char colorChoices[UI_NUM_COLORS][kNameSize];
bool namesSet = false;

// Runs only once, so names set before initColors survive its call here.
void SetDefaultNames()
{
    if (namesSet)
        return;
    for (int i = 0; i < UI_NUM_COLORS; i++)
        snprintf(colorChoices[i], kNameSize, "%s", kDefaultColors[i]);
    namesSet = true;
}

}  // namespace

void uiAllocFonts(Display* display)
{
    for (int i = 0; i < UI_NUM_FONTS; i++) {
        XFontStruct* font = XLoadQueryFont(display, fontList[i].name);
        if (!font) {
            fprintf(stderr, "kinetroped: font %s not found, using %s\n", fontList[i].name, kFallbackFont);
            font = XLoadQueryFont(display, kFallbackFont);
        }
        // The slot keeps whatever font list it already had.
        if (!font)
            continue;  // a server without even "fixed": Motif's default font serves
        XmFontListEntry entry =
            XmFontListEntryCreate(const_cast<char*>(fontList[i].tag), XmFONT_IS_FONT, font);
        // Appending to nullptr starts a new font list that holds only this entry.
        UdUi_data.fonts[i] = XmFontListAppendEntry(nullptr, entry);
        XmFontListEntryFree(&entry);
        // The line height adds max_bounds.descent on top of the font's ascent and descent, for
        // example 11 + 3 + 3 = 17.
        UdUi_data.fontHeight[i] = font->ascent + font->descent + font->max_bounds.descent;
    }
}

void uiAllocColor(Display* display, Colormap colormap, const char* name, Pixel* pixel)
{
    // XAllocNamedColor returns the pixel actually allocated in its first output, which here is
    // screen; exact only holds the database value of the name.
    XColor exact, screen;
    if (XAllocNamedColor(display, colormap, name, &screen, &exact))
        *pixel = screen.pixel;
    else
        *pixel = WhitePixel(display, DefaultScreen(display));
}

void initColors(Display* display, Colormap colormap)
{
    SetDefaultNames();
    // Later calls to UdUi_setColor do not recolour existing widgets; only this allocation reads
    // the names.
    for (int i = 0; i < UI_NUM_COLORS; i++)
        uiAllocColor(display, colormap, colorChoices[i], &UdUi_data.colors[i]);
}

void UdUi_setColor(int slot, const char* name)
{
    SetDefaultNames();
    // An out-of-range slot or a null name is ignored.
    if (slot >= 0 && slot < UI_NUM_COLORS && name)
        snprintf(colorChoices[slot], kNameSize, "%s", name);
}

// The colour names of the Unigraphics set replace the usual ones.
void UdUi_setUnigraphics()
{
    // Each slot goes through UdUi_setColor, so the defaults are filled in first. It takes effect
    // only if called before initColors.
    for (int i = 0; i < UI_NUM_COLORS; i++)
        UdUi_setColor(i, kUnigraphicsColors[i]);
}

void UdUi_updateToggleColor(Widget toggle, int state)
{
    // A null toggle is skipped. Any nonzero state counts as set.
    if (toggle)
        XtVaSetValues(toggle, XmNborderColor, UdUi_data.colors[state ? 0 : 3], nullptr);
}
