// Turns the level designer's script text into the compiled-in integer array levelStream.
//
// One item per line; '#' starts a comment, blank lines are ignored. A line is an item name
// followed by its fields. Items with a single field take it bare ("wait 60"); the others take
// every field as NAME=VALUE, in any order ("joint child=2 parent=0 x=0 y=0 dies=no"). Every
// field must be given exactly once. Unknown items or fields, missing, repeated or malformed
// fields, values out of range, joints that name ships the current wave does not have, loops
// that reach back before the start or over a waiting command, and a text that does not end
// on end-of-game are errors: they are reported as FILE:LINE and nothing is written.
//
// Usage: velmora-levelgen LEVEL.txt OUTPUT.cpp
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/image_ids.h"
#include "enemies/pattern_list.h"
#include "level/script_format.h"
#include "tools/gen/gen_output.h"

namespace {

constexpr int WAVE_SHIP_LIMIT = 500;
constexpr int LAST_IMAGE_ID = IMAGE_COUNT - 1;
constexpr int LAST_BACKGROUND_ID = BG_IMAGE_COUNT - 1;
constexpr int LAST_CAMERA_PATH = 5;
constexpr int LAST_MUSIC_ID = 4;
constexpr int LAST_BOSS_ID = 1;
constexpr int LAST_TITLE_INDEX = 1;
constexpr int LAST_CHAPTER = 5;
constexpr int LAST_HANDLER = 1;
constexpr int MAX_COORDINATE = 100000;
constexpr int MAX_TIME = 1000000;
constexpr int MAX_AMOUNT = 100000;

// Pattern names as the level text writes them: the callback's name without "cb_Pattern_",
// listed in callback-id order.
std::vector<std::string> patternNames() {
#define VELMORA_PATTERN_NAME(name, role) #name,
    return {VELMORA_PATTERNS(VELMORA_PATTERN_NAME)};
#undef VELMORA_PATTERN_NAME
}

struct Field {
    std::string name;
    int min = 0;
    int max = 0;
    // When not empty the value is one of these words, stored as its index.
    std::vector<std::string> words;
};

Field number(const char* name, int min, int max) {
    return {name, min, max, {}};
}
Field word(const char* name, std::vector<std::string> words) {
    return {name, 0, 0, std::move(words)};
}

enum class Wait { NONE, REREAD };

struct ItemKind {
    std::string name;
    // The command code, or for the enemy record and the markers the value below.
    int code;
    std::vector<Field> fields;
    Wait wait = Wait::NONE;
};

constexpr int ENEMY_RECORD = -100;

const std::vector<ItemKind>& itemKinds() {
    static const std::vector<ItemKind> kinds = {
        {"enemy",
         ENEMY_RECORD,
         {number("x", -MAX_COORDINATE, MAX_COORDINATE),
          number("y", -MAX_COORDINATE, MAX_COORDINATE), number("hp", 0, MAX_AMOUNT),
          number("image", 0, LAST_IMAGE_ID), word("pattern", patternNames()),
          word("polarity", {"light", "shadow"}), word("rotate", {"no", "yes"}),
          number("fireback", 0, MAX_AMOUNT), word("type", {"ship", "solid", "destructible"})}},
        {"wave-reset", CODE_WAVE_RESET, {}},
        {"camera-path", CODE_CAMERA_PATH, {number("path", 0, LAST_CAMERA_PATH)}},
        {"wait", CODE_WAIT, {number("frames", 0, MAX_TIME)}},
        {"wait-timer", CODE_WAIT_TIMER, {number("time", 0, MAX_TIME)}, Wait::REREAD},
        {"wait-camera",
         CODE_WAIT_CAMERA,
         {number("x", -MAX_COORDINATE, MAX_COORDINATE),
          number("y", -MAX_COORDINATE, MAX_COORDINATE)},
         Wait::REREAD},
        {"skip-if-wave-old",
         CODE_SKIP_IF_WAVE_OLD,
         {number("time", 0, MAX_TIME), number("count", 0, MAX_AMOUNT)}},
        {"skip-if-late",
         CODE_SKIP_IF_LATE,
         {number("time", 0, MAX_TIME), number("count", 0, MAX_AMOUNT)}},
        {"loop", CODE_LOOP, {number("until", 0, MAX_TIME), number("count", 1, MAX_AMOUNT)}},
        {"wait-cleared", CODE_WAIT_WAVE_CLEARED, {}, Wait::REREAD},
        {"background",
         CODE_ADD_BACKGROUND,
         {number("id", 0, LAST_BACKGROUND_ID), number("x", -MAX_COORDINATE, MAX_COORDINATE),
          number("y", -MAX_COORDINATE, MAX_COORDINATE), number("parallax", 0, MAX_AMOUNT),
          number("step", 0, MAX_AMOUNT), number("handler", 0, LAST_HANDLER)}},
        {"clear-backgrounds", CODE_CLEAR_BACKGROUNDS, {}},
        {"music",
         CODE_MUSIC,
         {number("first", 0, LAST_MUSIC_ID), number("loop", 0, LAST_MUSIC_ID)}},
        {"chapter", CODE_CHAPTER_CHANGE, {number("chapter", 0, LAST_CHAPTER)}},
        {"intro", CODE_CHAPTER_INTRO, {number("title", 0, LAST_TITLE_INDEX)}},
        {"joint",
         CODE_JOINT,
         {number("child", 0, WAVE_SHIP_LIMIT - 1), number("parent", 0, WAVE_SHIP_LIMIT - 1),
          number("x", -MAX_COORDINATE, MAX_COORDINATE),
          number("y", -MAX_COORDINATE, MAX_COORDINATE), word("dies", {"no", "yes"})}},
        {"boss", CODE_BOSS, {number("boss", 0, LAST_BOSS_ID)}},
        {"debug-dump", CODE_DEBUG_DUMP, {}},
        {"battle-report", ITEM_BATTLE_REPORT, {}},
        {"end-of-game", ITEM_END_OF_GAME, {}},
    };
    return kinds;
}

const ItemKind* findKind(const std::string& name) {
    for (const ItemKind& kind : itemKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

bool parseInteger(const std::string& text, long long& value) {
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size() || text.size() - i > 9) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    value = std::stoll(text);
    return true;
}

std::string wordList(const std::vector<std::string>& words) {
    std::string list;
    for (size_t i = 0; i < words.size() && i < 8; ++i) list += (i ? ", " : "") + words[i];
    return words.size() > 8 ? list + ", ..." : list;
}

bool parseValue(const Field& field, const std::string& text, int& value, std::string& error) {
    if (!field.words.empty()) {
        for (size_t i = 0; i < field.words.size(); ++i) {
            if (field.words[i] == text) {
                value = static_cast<int>(i);
                return true;
            }
        }
        error = field.name + " is one of " + wordList(field.words) + ", not \"" + text + "\"";
        return false;
    }
    long long parsed = 0;
    if (text.empty() || !parseInteger(text, parsed)) {
        error = field.name + " takes an integer, not \"" + text + "\"";
        return false;
    }
    if (parsed < field.min || parsed > field.max) {
        error = field.name + " " + text + " is outside " + std::to_string(field.min) + " to " +
                std::to_string(field.max);
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

// The field values of one line, in the order of the kind's field list.
bool parseFields(const ItemKind& kind, const std::vector<std::string>& words,
                 std::vector<int>& values, std::string& error) {
    const size_t given = words.size() - 1;
    if (given != kind.fields.size()) {
        error = kind.name + " takes " + std::to_string(kind.fields.size()) + " field(s), " +
                std::to_string(given) + " given";
        return false;
    }
    values.assign(kind.fields.size(), 0);
    if (kind.fields.size() == 1) return parseValue(kind.fields[0], words[1], values[0], error);
    std::vector<bool> seen(kind.fields.size(), false);
    for (size_t w = 1; w < words.size(); ++w) {
        const size_t eq = words[w].find('=');
        const std::string name = words[w].substr(0, eq);
        size_t f = 0;
        while (f < kind.fields.size() && kind.fields[f].name != name) ++f;
        if (eq == std::string::npos || f == kind.fields.size()) {
            error = kind.name + " has no field \"" + words[w] + "\"";
            return false;
        }
        if (seen[f]) {
            error = "field " + name + " is given twice";
            return false;
        }
        seen[f] = true;
        if (!parseValue(kind.fields[f], words[w].substr(eq + 1), values[f], error)) return false;
    }
    return true;
}

struct Item {
    const ItemKind* kind;
    std::vector<int> ints;
    int line;
    std::string text;
};

// Enemy record fields in stream order are the field list's order.
constexpr int ENEMY_X = 0;
constexpr int ENEMY_TYPE = 8;
constexpr int JOINT_CHILD = 0;
constexpr int JOINT_PARENT = 1;
constexpr int LOOP_COUNT = 1;

class Builder {
public:
    bool add(const ItemKind& kind, const std::vector<int>& values, int line,
             const std::string& text, std::string& error) {
        if (ended) {
            error = "nothing may follow end-of-game";
            return false;
        }
        if (!check(kind, values, error)) return false;
        items.push_back({&kind, encode(kind, values), line, text});
        ended = kind.code == ITEM_END_OF_GAME;
        return true;
    }

    bool ended = false;
    std::vector<Item> items;

private:
    bool check(const ItemKind& kind, const std::vector<int>& values, std::string& error) {
        if (kind.code == ENEMY_RECORD) return checkEnemy(values, error);
        if (kind.code == 0) shipsInWave = 0;
        if (kind.code == 14) return checkJoint(values, error);
        if (kind.code == 7) return checkLoop(values[LOOP_COUNT], error);
        return true;
    }

    bool checkEnemy(const std::vector<int>& values, std::string& error) {
        const int x = values[ENEMY_X];
        if (x == ITEM_COMMAND || x == ITEM_END_OF_GAME || x == ITEM_BATTLE_REPORT) {
            error = "x " + std::to_string(x) + " would read as a command or marker";
            return false;
        }
        if (values[ENEMY_TYPE] != 0) return true;
        if (++shipsInWave > WAVE_SHIP_LIMIT) {
            error = "a wave holds at most " + std::to_string(WAVE_SHIP_LIMIT) + " ships";
            return false;
        }
        return true;
    }

    bool checkJoint(const std::vector<int>& values, std::string& error) {
        const int child = values[JOINT_CHILD];
        const int parent = values[JOINT_PARENT];
        if (child >= shipsInWave || parent >= shipsInWave) {
            error = "joint names ship " + std::to_string(std::max(child, parent)) +
                    " but the wave has " + std::to_string(shipsInWave) + " so far";
            return false;
        }
        if (child == parent) {
            error = "a ship cannot be jointed to itself";
            return false;
        }
        return true;
    }

    // The loop goes back count reads; that equals count items only when no item of the body
    // is read again while it waits.
    bool checkLoop(int count, std::string& error) {
        if (count > static_cast<int>(items.size())) {
            error = "loop reaches back " + std::to_string(count) + " items, only " +
                    std::to_string(items.size()) + " come before it";
            return false;
        }
        for (size_t i = items.size() - count; i < items.size(); ++i) {
            if (items[i].kind->wait == Wait::REREAD) {
                error = "the loop body holds " + items[i].kind->name + " (line " +
                        std::to_string(items[i].line) + "), which is read again while it waits";
                return false;
            }
        }
        return true;
    }

    static std::vector<int> encode(const ItemKind& kind, const std::vector<int>& values) {
        if (kind.code == ENEMY_RECORD) return values;
        if (kind.code < 0) return {kind.code};
        std::vector<int> ints = {ITEM_COMMAND, static_cast<int>(values.size()) + 1, kind.code};
        ints.insert(ints.end(), values.begin(), values.end());
        return ints;
    }

    int shipsInWave = 0;
};

bool parseLevel(std::istream& in, Builder& builder, int& lineNumber, std::string& error) {
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        const ItemKind* kind = findKind(words[0]);
        if (!kind) {
            error = "unknown item \"" + words[0] + "\"";
            return false;
        }
        std::vector<int> values;
        if (!parseFields(*kind, words, values, error)) return false;
        if (!builder.add(*kind, values, lineNumber, joinWords(words), error)) return false;
    }
    if (!builder.ended) {
        error = "the level must end with end-of-game";
        return false;
    }
    return true;
}

std::string sourceFor(const std::vector<Item>& items, const std::string& inputName) {
    std::ostringstream out;
    out << "// Generated by velmora-levelgen from " << inputName << ". Do not edit.\n"
        << "#include \"level/level_stream.h\"\n\n"
        << "const int32_t levelStream[] = {\n";
    for (const Item& item : items) {
        out << "   ";
        for (int v : item.ints) out << " " << v << ",";
        out << "  // " << item.line << ": " << item.text << "\n";
    }
    out << "};\n\n"
        << "const int levelStreamLength = sizeof levelStream / sizeof levelStream[0];\n";
    return out.str();
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    G_generatorName = "velmora-levelgen";
    requireArguments(argc, 2, "LEVEL.txt OUTPUT.cpp");
    const std::string inputPath = argv[1];
    std::ifstream in(inputPath, std::ios::binary);
    if (!in) fail("cannot read %s", inputPath.c_str());
    Builder builder;
    int lineNumber = 0;
    std::string error;
    if (!parseLevel(in, builder, lineNumber, error))
        fail("%s:%d: %s", inputPath.c_str(), lineNumber, error.c_str());
    writeIfChanged(argv[2], sourceFor(builder.items, baseName(inputPath)));
    return 0;
}
