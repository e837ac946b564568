// SPDX-License-Identifier: MIT
// An arbitrary keystroke string, as a configuration's custom function may
// hold: read into keys, written back in the string form, and that form
// read and written again must come out the same.
#include <cstdlib>
#include <cstring>
#include <string>

#include "uiktcustkeys.h"

namespace {

std::string Form(const char* text, int* made)
{
    UiKtCust_Key keys[CUST_MAX_KEYS];
    int n = UiKtCust_StringToKeyStrokes(nullptr, keys, text);
    if (n < 0 || n > CUST_MAX_KEYS)
        abort();
    char out[CUST_TEXT_SIZE];
    *made = MakeStringFromKeystrokes(keys, &n, out);
    if (strlen(out) >= CUST_TEXT_SIZE)
        abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int made = 0;
    const std::string once = Form(text.c_str(), &made);
    if (made) {
        int again = 0;
        if (Form(once.c_str(), &again) != once || !again)
            abort();
    }
    return 0;
}
