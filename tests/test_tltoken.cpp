// SPDX-License-Identifier: MIT
// The configuration token reader: sections, keys, values and lists, and the
// one-shot lookup with its version checks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "tltoken.h"

using namespace qrvtest;

namespace {

using Lists = std::vector<std::vector<std::string>>;

// The value of a key, or nothing when it is not found.
std::optional<Lists> Lookup(std::string text, const char* key, const char* section)
{
    // std::string already keeps one NUL after its data, so this push leaves two NULs after the
    // text, which is the end the reader looks for.
    text.push_back('\0');  // the reader's two terminators
    TlTokenValue v{};
    // A false result means the key was not found in the section, and the value is then neither
    // read nor freed.
    if (!TlGetToken(key, section, text.data(), &v))
        return std::nullopt;
    Lists out;
    // Each list of the value becomes one vector of its items in order, so a nested value such as
    // {1, 2}, {3, 4, 5} compares as two vectors.
    for (int l = 0; l < v.numLists; l++) {
        out.emplace_back();
        for (int i = 0; i < v.lists[l].numItems; i++)
            out.back().emplace_back(v.lists[l].items[i]);
    }
    TlFreeTokenValue(&v);
    // These checks hold TlFreeTokenValue to leaving the value empty, with a list count of 0 and a
    // null pointer.
    EXPECT_EQ(v.numLists, 0);
    EXPECT_EQ(v.lists, nullptr);
    return out;
}

// A key matches only whole and needs an '='. Only the named section counts, named in any case or
// inside a comma list, and a null section means the keys before any header. Bare values are
// upper-cased, while quoted ones keep their case. A backslash keeps the next character. Empty
// items are dropped, so { a, , b, } gives A and B, and a list with no items is not found. The
// first of two equal keys wins.
TEST(TlToken, Lookups)
{
    struct Case {
        const char* text;
        const char* key;
        const char* section;
        std::optional<Lists> value;
    } cases[] = {
        {"[S]\nKEY=value\n", "KEY", "S", Lists{{"VALUE"}}},
        {"[S]\nKEYX = value\n", "KEY", "S", std::nullopt},
        {"[S]\nKEY value\n", "KEY", "S", std::nullopt},
        {"[T]\nKEY = 1\n[S]\nOTHER = 2\n", "KEY", "S", std::nullopt},
        {"[S]\nA = 1\n[T]\nKEY = 2\n", "KEY", "S", std::nullopt},
        {"[k210]\nKEY = 1\n", "KEY", "K210", Lists{{"1"}}},
        {"[K210, K310]\nKEY = 1\n", "KEY", "K310", Lists{{"1"}}},
        {"[K210,K310]\nKEY = 1\n", "KEY", "K210", Lists{{"1"}}},
        {"[K2100]\nKEY = 1\n", "KEY", "K210", std::nullopt},
        {"KEY = 1\n[S]\nKEY = 2\n", "KEY", nullptr, Lists{{"1"}}},
        {"[S]\nKEY = 2\n", "KEY", "", std::nullopt},
        {"[S]\n  ; KEY = 1\nKEY = a ; note\n", "KEY", "S", Lists{{"A ; NOTE"}}},
        {"[S]\nKEY = { a, , b, }\n", "KEY", "S", Lists{{"A", "B"}}},
        {"[S]\nKEY = { }\n", "KEY", "S", std::nullopt},
        {"[S]\nKEY = { , }\n", "KEY", "S", std::nullopt},
        {"[S]\nKEY =\n   {\n   {1, 2},\n   {3, 4, 5}\n   }\n", "KEY", "S", Lists{{"1", "2"}, {"3", "4", "5"}}},
        {"[S]\nKEY = { {1} {2} }\n", "KEY", "S", Lists{{"1"}, {"2"}}},
        {"[S]\nKEY = \"Mixed Case\"\n", "KEY", "S", Lists{{"Mixed Case"}}},
        {"[S]\nKEY = { \"a\\,b\", c }\n", "KEY", "S", Lists{{"a,b", "C"}}},
        {"[S]\nKEY = { x\\}y, \\\\ }\n", "KEY", "S", Lists{{"X}Y", "\\"}}},
        {"[S]\nKEY = \"\"\n", "KEY", "S", Lists{{""}}},
        {"[S]\nKEY = last", "KEY", "S", Lists{{"LAST"}}},
        {"[S]\nKEY = { open, list", "KEY", "S", Lists{{"OPEN", "LIST"}}},
        {"[S]\n{ KEY = 1\n\"KEY = 2\nKEY = 3\n", "KEY", "S", Lists{{"3"}}},
        {"[S]\nKEY = 1\nKEY = 2\n", "KEY", "S", Lists{{"1"}}},
    };
    // Only a ';' that starts a line makes a comment. Text with no final newline, or a list never
    // closed, is still read to its end.
    for (const Case& c : cases)
        EXPECT_EQ(Lookup(c.text, c.key, c.section), c.value) << c.text;
}

// TlExtractToken reads one value from the start of the text: 0 when it holds at least one item,
// and -1 for an empty list or empty text.
TEST(TlToken, ExtractCodes)
{
    struct Case {
        const char* text;
        int code;
    } cases[] = {{"  value", 0}, {"{ }", -1}, {"{ a }", 0}, {"{ {a} }", 0}, {"", -1}};
    for (const Case& c : cases) {
        std::string text = c.text;
        // Two NULs are added, as in Lookup, beyond the one std::string keeps.
        text.append(2, '\0');
        TlTokenValue v{};
        EXPECT_EQ(TlExtractToken(text.data(), &v), c.code) << c.text;
        TlFreeTokenValue(&v);
    }
}

// TlGetSingleToken checks the file's [VERSION] section before the lookup. 5.0 and 5.1 let the
// lookup go on, 5.2 is newer and 5.05 is bad. A VERSION key outside that section counts as old
// even at 5.1, and no VERSION key gives TL_NO_VERSION.
TEST(TlToken, SingleTokenVersions)
{
    TempDir dir;
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"[VERSION]\nVERSION = 5.1\n[IDENTIFICATION]\nAPPLICATION_NAME = \"App\"\n", TL_FOUND},
        {"[VERSION]\nVERSION = 5.0\n[IDENTIFICATION]\nAPPLICATION_NAME = \"App\"\n", TL_FOUND},
        {"[VERSION]\nVERSION = 5.1\n", TL_KEY_NOT_FOUND},
        {"VERSION = 4.0\n[IDENTIFICATION]\nAPPLICATION_NAME = \"App\"\n", TL_VERSION_OLD},
        {"VERSION = 5.1\n[IDENTIFICATION]\nAPPLICATION_NAME = \"App\"\n", TL_VERSION_OLD},
        {"[VERSION]\nVERSION = 5.2\n", TL_VERSION_NEW},
        {"[VERSION]\nVERSION = 5.05\n", TL_VERSION_BAD},
        {"[IDENTIFICATION]\nAPPLICATION_NAME = \"App\"\n", TL_NO_VERSION},
    };
    for (const Case& c : cases) {
        std::string path = dir / "file.rc";
        WriteFile(path, c.text);
        TlTokenValue v{};
        EXPECT_EQ(TlGetSingleToken("APPLICATION_NAME", "IDENTIFICATION", path.c_str(), &v), c.code) << c.text;
        // Only a found value is read; the quoted name keeps its case.
        if (c.code == TL_FOUND) {
            EXPECT_STREQ(v.lists[0].items[0], "App");
        }
        TlFreeTokenValue(&v);
    }
    TlTokenValue v{};
    EXPECT_EQ(TlGetSingleToken("A", "B", (dir / "missing").c_str(), &v), TL_CANNOT_OPEN);
}

TEST(TlToken, TextStopsAtByteFF)
{
    TempDir dir;
    std::string path = dir / "ff.rc";
    // The byte 0xFF ends the text as read: KEY before it is found and OTHER after it is not,
    // though both are in [S].
    WriteFile(path, std::string("[VERSION]\nVERSION = 5.1\n[S]\nKEY = 1\n\xff\nOTHER = 2\n"));
    TlTokenValue v{};
    EXPECT_EQ(TlGetSingleToken("KEY", "S", path.c_str(), &v), TL_FOUND);
    // The freed value is empty again, so the same v serves the second lookup.
    TlFreeTokenValue(&v);
    EXPECT_EQ(TlGetSingleToken("OTHER", "S", path.c_str(), &v), TL_KEY_NOT_FOUND);
}

}  // namespace
