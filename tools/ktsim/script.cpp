// SPDX-License-Identifier: MIT
#include "script.h"

#include <charconv>
#include <vector>

namespace ktsim {

namespace {

// Splits on spaces and tabs. A '#' ends the line only where a word would start; inside a word it
// is kept.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            i++;
        if (i >= line.size() || line[i] == '#')
            break;
        size_t start = i;
        // A backslash skips the next character, so \" does not end the quoted text. A word ends
        // right after its closing quote, so "ab"cd yields "ab" (quotes included) and cd.
        if (line[i] == '"') {  // a quoted text is one word, quotes included
            for (i++; i < line.size() && line[i] != '"'; i++)
                if (line[i] == '\\')
                    i++;
            // min keeps i in range when the quote never closes or a trailing backslash stepped
            // past the end; the rest of the line then becomes one word.
            i = std::min(i + 1, line.size());
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                i++;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool Number(std::string_view word, int& out)
{
    // from_chars accepts a leading '-' but not '+', spaces or overflow. The whole word must be
    // consumed, so "12x" fails.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool Seconds(std::string_view word, double& out)
{
    // strtod needs a NUL-terminated copy. Forms like "1e2" are accepted; a negative value fails
    // the check, and so does NaN, because out >= 0 is false.
    std::string s(word);
    char* end = nullptr;
    out = strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && out >= 0;
}

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends to out without clearing it. Fails without both surrounding quotes, on a lone trailing
// backslash, or on an unknown escape.
bool Unquote(std::string_view word, std::string& out)
{
    if (word.size() < 2 || word.front() != '"' || word.back() != '"')
        return false;
    word = word.substr(1, word.size() - 2);
    for (size_t i = 0; i < word.size(); i++) {
        if (word[i] != '\\') {
            out += word[i];
            continue;
        }
        if (++i >= word.size())
            return false;
        switch (word[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'x': {
            // \x needs exactly two hex digits: \x41 gives 'A', while \x4 followed by the closing
            // position fails.
            int hi = i + 1 < word.size() ? Hex(word[i + 1]) : -1;
            int lo = i + 2 < word.size() ? Hex(word[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

Parsed Error(std::string text)
{
    return {std::nullopt, std::move(text)};
}

// Optional trailing number: the word at index i when present.
bool OptionalNumber(const std::vector<std::string_view>& w, size_t i, int& out)
{
    // An absent word leaves out at the Command default, a period of 16 or a rate of 50.
    return w.size() <= i || Number(w[i], out);
}

}  // namespace

Parsed ParseLine(std::string_view line)
{
    std::vector<std::string_view> w = Words(line);
    // A blank or comment-only line yields neither a command nor an error.
    if (w.empty())
        return {};
    Command c;
    std::string_view verb = w[0];
    if (verb == "motion") {
        c.kind = Command::Motion;
        // The verb, six axes and an optional period make seven or eight words.
        if (w.size() < 7 || w.size() > 8)
            return Error("motion takes six axis values and an optional period");
        for (size_t i = 0; i < 6; i++)
            if (!Number(w[i + 1], c.axes[i]) || c.axes[i] < -32768 || c.axes[i] > 32767)
                return Error("axis values are numbers from -32768 to 32767");
        // The 4095 ceiling keeps periodMs * 16 within MotionPacket's 16-bit field.
        if (!OptionalNumber(w, 7, c.period) || c.period < 0 || c.period > 4095)
            return Error("the period is a number of milliseconds up to 4095");
    } else if (verb == "rest") {
        // rest is a Motion command whose axes stay at their zero defaults.
        c.kind = Command::Motion;
        if (w.size() > 2 || !OptionalNumber(w, 1, c.period) || c.period < 0 || c.period > 4095)
            return Error("rest takes an optional period up to 4095");
    } else if (verb == "press" || verb == "release") {
        c.kind = verb == "press" ? Command::Press : Command::Release;
        // 1 to 12 is checked here for every model; narrower limits are not applied by this check.
        if (w.size() != 2 || !Number(w[1], c.button) || c.button < 1 || c.button > 12)
            return Error(std::string(verb) + " takes a button number from 1 to 12");
    } else if (verb == "hand") {
        c.kind = Command::Hand;
        if (w.size() != 2 || (w[1] != "left" && w[1] != "right"))
            return Error("hand takes left or right");
        c.right = w[1] == "right";
    } else if (verb == "powerup" && w.size() == 1) {
        c.kind = Command::PowerUp;
    } else if (verb == "raw") {
        c.kind = Command::Raw;
        if (w.size() != 2 || !Unquote(w[1], c.bytes))
            return Error("raw takes one quoted text");
    } else if (verb == "pause") {
        c.kind = Command::Pause;
        if (w.size() != 2 || !Number(w[1], c.ms) || c.ms < 0)
            return Error("pause takes milliseconds");
    } else if (verb == "wave") {
        c.kind = Command::Wave;
        if (w.size() < 2 || w.size() > 3 || !Seconds(w[1], c.seconds) || !OptionalNumber(w, 2, c.rate) ||
            c.rate < 1 || c.rate > 1000)
            return Error("wave takes seconds and a rate from 1 to 1000 per second");
    } else if (verb == "stream") {
        c.kind = Command::Stream;
        // A rate of 0 is allowed for stream, unlike wave, whose rate must be from 1 to 1000.
        if (w.size() < 2 || w.size() > 3 || !Number(w[1], c.count) || c.count < 0 || !OptionalNumber(w, 2, c.rate) ||
            c.rate < 0)
            return Error("stream takes a count and a rate per second (0: as fast as possible)");
    } else if (verb == "wait-init" && w.size() == 1) {
        c.kind = Command::WaitInit;
    } else if (verb == "quit" && w.size() == 1) {
        c.kind = Command::Quit;
    } else {
        return Error("unknown command: " + std::string(line));
    }
    return {c, {}};
}

}  // namespace ktsim
