// The texts the panel and the button functions show, by number.
#pragma once

inline constexpr int UI_NUM_STRINGS = 123;

struct UiText {
    const char* resource;  // name under "Ktroped.strings.", or null
    const char* text;      // the English default
};

extern const UiText uiDefaultStrings[UI_NUM_STRINGS];
