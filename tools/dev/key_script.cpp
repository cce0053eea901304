/*
 * Turns the text of a key script into a list of timed events. The file is read whole, cut into
 * lines, stripped of comments and blanks, and each remaining line goes through one LineParser,
 * which carries the line number and the last time seen from line to line. Parsing stops at the
 * first bad line, and the message gains the line number in the parser and the path in the loader.
 * The pieces are views into the text, which must stay alive until parsing ends.
 */
#include "tools/dev/key_script.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/key_names.h"
#include "platform/screen.h"

namespace {

constexpr std::string_view BLANKS = " \t\r";

std::string_view trim(std::string_view s) {
    // Text made only of blanks has no first character to keep and gives an empty view.
    size_t first = s.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(BLANKS) - first + 1);
}

// Splits off the first blank-separated word; rest keeps what follows it, trimmed.
std::string_view nextWord(std::string_view s, std::string_view* rest) {
    size_t end = s.find_first_of(BLANKS);
    *rest = end == std::string_view::npos ? std::string_view() : trim(s.substr(end));
    // Without a blank, end is npos and substr returns the whole text as the word.
    return s.substr(0, end);
}

// Reads a decimal number of at most max; false for anything else.
bool parseNumber(std::string_view s, uint64_t max, uint64_t* out) {
    if (s.empty()) return false;
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint64_t(c - '0');
        // Checked after each digit, so value never grows far past max and cannot overflow with the
        // limits used here. For max 511, "512" goes 5, 51, 512 and fails at the last digit.
        if (value > max) return false;
    }
    *out = value;
    return true;
}

// Looks only at the characters, not the size, so "9999" is reported as a scancode out of range
// rather than as an unknown key name.
bool isNumber(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

struct LineParser {
    int line;
    // Time of the latest event read, 0 before the first one.
    uint32_t lastMs;
    std::string* error;

    bool fail(const std::string& message) {
        *error = "line " + std::to_string(line) + ": " + message;
        return false;
    }

    bool parseKey(std::string_view key, uint16_t* scancode) {
        if (key.empty()) return fail("missing key");
        uint64_t number;
        if (isNumber(key)) {
            if (!parseNumber(key, KEY_COUNT - 1, &number))
                return fail("scancode " + std::string(key) + " is not in 0-511");
            *scancode = uint16_t(number);
            return true;
        }
        int code = scancodeFromName(std::string(key).c_str());
        if (code < 0) return fail("unknown key \"" + std::string(key) + "\"");
        *scancode = uint16_t(code);
        return true;
    }

    bool parseEvent(std::string_view text, KeyEvent* event) {
        std::string_view rest;
        std::string_view ms = nextWord(text, &rest);
        std::string_view word = nextWord(rest, &rest);
        uint64_t time;
        if (!parseNumber(ms, UINT32_MAX, &time))
            return fail("time \"" + std::string(ms) + "\" is not a number of milliseconds");
        // Equal times pass, so several events can share one millisecond.
        if (time < lastMs)
            return fail("time " + std::to_string(time) + " is before the previous event's " +
                        std::to_string(lastMs));
        *event = KeyEvent{uint32_t(time), 0, false};
        lastMs = event->ms;
        if (word == "quit" || word == "blur") {
            event->kind = word == "quit" ? EVENT_QUIT : EVENT_BLUR;
            if (!rest.empty()) return fail("nothing may follow \"" + std::string(word) + "\"");
            return true;
        }
        if (word != "down" && word != "up")
            return fail("expected \"down\", \"up\", \"quit\" or \"blur\" after the time");
        event->down = word == "down";
        // The whole rest of the line is the key, blanks included; an empty rest is reported there
        // as a missing key.
        return parseKey(rest, &event->scancode);
    }
};

}  // namespace

bool parseKeyScript(std::string_view text, std::vector<KeyEvent>* events, std::string* error) {
    LineParser parser{1, 0, error};
    events->clear();
    // The <= lets the text after the last newline count as a line, even when empty. The line
    // number advances in the loop header so that skipped lines are counted too.
    for (size_t start = 0; start <= text.size(); parser.line++) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Without a '#', find gives npos and the whole line is kept.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        KeyEvent event;
        // Events read before the bad line stay in the vector, so callers must go by the return
        // value.
        if (!parser.parseEvent(line, &event)) return false;
        events->push_back(event);
    }
    return true;
}

bool loadKeyScript(const char* path, std::vector<KeyEvent>* events, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (parseKeyScript(text.str(), events, error)) return true;
    *error = std::string(path) + ": " + *error;
    return false;
}
