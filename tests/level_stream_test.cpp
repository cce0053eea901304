// The shipped level script walked item by item the way the interpreter reads it, checked
// stretch by stretch against the wave layout of both chapters, and the script compiler run on
// small texts of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/images.h"
#include "enemies/pattern_list.h"
#include "level/level_stream.h"
#include "level/script_format.h"
#include "platform/types.h"

namespace {

// Enemy record fields.
constexpr int F_X = 0, F_Y = 1, F_HP = 2, F_IMAGE = 3, F_PATTERN = 4, F_POLARITY = 5, F_TYPE = 8;

// A view of one item in levelStream; it holds a position, not a copy. A command is laid out as
// ITEM_COMMAND, a length, a code and its arguments, where the length counts the code and the
// arguments. So -1, 2, 2, 64 is a wait of 64 with size 4 and one argument. code, arg and argCount
// make sense for commands, field for enemy records.
struct Item {
    int pos;   // index of the item's first integer
    int size;  // integers in the item
    int first() const { return levelStream[pos]; }
    // A record has no marker of its own: it is whatever does not start with one of the three
    // marker values. Its first integer is the x position, so an x equal to a marker would be
    // misread, which is why the script compiler rejects such an x.
    bool isRecord() const {
        return first() != ITEM_COMMAND && first() != ITEM_END_OF_GAME &&
               first() != ITEM_BATTLE_REPORT;
    }
    bool isCommand() const { return first() == ITEM_COMMAND; }
    int code() const { return levelStream[pos + 2]; }
    int arg(int k) const { return levelStream[pos + 3 + k]; }
    int argCount() const { return size - 3; }
    int field(int k) const { return levelStream[pos + k]; }
    // Type 0 is a ship; solid (1) and destructible (2) records count as props in these tests.
    bool isShip() const { return isRecord() && field(F_TYPE) == 0; }
    bool is(int commandCode) const { return isCommand() && code() == commandCode; }
};

// Every item from index 0, each skipped by its own length, up to and including the
// end-of-game marker. Fails the test if an item runs past the end.
std::vector<Item> walkStream() {
    // EXPECT is used below because gtest's ASSERT macros cannot be used in a function that returns
    // a value. The loop therefore has to stop by itself after a failure.
    std::vector<Item> items;
    int pos = 0;
    while (pos < levelStreamLength) {
        const int v = levelStream[pos];
        int size = ENEMY_RECORD_SIZE;
        // The length leaves out the marker and itself, hence the 2. If the stream ends right after
        // the marker there is no length to read, and size 0 makes the checks below fail and stop
        // the walk.
        if (v == ITEM_COMMAND) size = pos + 1 < levelStreamLength ? levelStream[pos + 1] + 2 : 0;
        if (v == ITEM_END_OF_GAME || v == ITEM_BATTLE_REPORT) size = 1;
        EXPECT_TRUE(v != ITEM_COMMAND || size >= 3) << "command without a code at " << pos;
        EXPECT_LE(pos + size, levelStreamLength) << "item at " << pos << " runs past the end";
        // Without this break a size of 0 would leave pos where it is and loop for good, and a size
        // that is too large would give an item whose fields lie outside the stream.
        if (size < 1 || pos + size > levelStreamLength) break;
        items.push_back({pos, size});
        if (v == ITEM_END_OF_GAME) break;
        pos += size;
    }
    return items;
}

// A stretch: the items between two wave resets.
struct Stretch {
    std::vector<Item> items;
    // Number of the ship in its wave, by item index within the stretch.
    std::map<size_t, int> shipNumber;
};

std::vector<Stretch> stretches(const std::vector<Item>& items) {
    // Starts with one open stretch, because the items before the first reset form a stretch too.
    std::vector<Stretch> result(1);
    int ships = 0;
    for (const Item& item : items) {
        if (item.is(CODE_WAVE_RESET)) {
            result.emplace_back();
            // Joints name ships by their number in the wave, and that numbering starts again at 0
            // after a reset.
            ships = 0;
            continue;
        }
        // The number is stored before the item is added, so size() is the index the item is about
        // to get. Props get no number, so a ship's number and its item index drift apart.
        if (item.isShip()) result.back().shipNumber[result.back().items.size()] = ships++;
        result.back().items.push_back(item);
    }
    return result;
}

// A command other than wait, as "code(arg,arg)"; backgrounds show only their id and joints
// their child and parent, the rest of those is checked on its own.
std::string describe(const Item& item) {
    // Markers come out as their own value, such as -3 for the battle report.
    if (!item.isCommand()) return std::to_string(item.first());
    int shown = item.argCount();
    if (item.code() == CODE_ADD_BACKGROUND) shown = 1;
    if (item.code() == CODE_JOINT) shown = 2;
    std::string text = std::to_string(item.code());
    for (int k = 0; k < shown; ++k) {
        text += k ? ',' : '(';
        text += std::to_string(item.arg(k));
    }
    // A command with nothing to show has no brackets: wait-cleared becomes 8, while a joint of
    // child 2 to parent 0 becomes 14(2,0).
    return shown ? text + ")" : text;
}

// Sets and counts drop the order in which records and waits came; only others keeps the order of
// its commands. A change that merely reorders ships or waits is therefore left to the more
// specific tests.
struct Summary {
    int ships = 0;
    int props = 0;
    std::set<int> patterns, images, hps;
    std::map<int, int> waits;
    std::string others;
};

Summary summarise(const Stretch& stretch) {
    Summary s;
    for (const Item& item : stretch.items) {
        if (item.isRecord()) {
            (item.isShip() ? s.ships : s.props) += 1;
            s.patterns.insert(item.field(F_PATTERN));
            s.images.insert(item.field(F_IMAGE));
            s.hps.insert(item.field(F_HP));
        } else if (item.is(CODE_WAIT)) {
            s.waits[item.arg(0)] += 1;
        } else {
            // Single spaces between commands and none at the ends, since the text is compared
            // whole with the one in LAYOUT.
            if (!s.others.empty()) s.others += ' ';
            s.others += describe(item);
        }
    }
    return s;
}

// Read the first row of LAYOUT as 6 ships and no props, all with pattern 3, image 43 and 1 hit
// point, five waits of 16 and two of 64. Then come five backgrounds, music 0 and 1, and camera
// path 0. The wave reset that ends a stretch is not listed.
struct ExpectedStretch {
    int ships;
    int props;
    std::set<int> patterns, images, hps;
    std::map<int, int> waits;
    const char* others;
};

// The wave layout: per stretch the ships and props, the pattern ids, image ids and hit
// points that occur, the waits with how often each occurs, and the other commands in order.
const ExpectedStretch LAYOUT[] = {
    {6, 0, {3}, {43}, {1}, {{16, 5}, {64, 2}}, "9(0) 9(1) 9(2) 9(3) 9(4) 11(0,1) 1(0)"},
    {6, 0, {4}, {44}, {1}, {{16, 5}, {32, 1}}, ""},
    {48,
     0,
     {5, 6, 7},
     {43, 44, 45, 46},
     {1},
     {{16, 10}, {20, 6}, {32, 1}, {100, 2}},
     "8 6(1020,12)"},
    {6, 0, {3, 4}, {45, 46}, {1}, {{32, 4}, {64, 1}}, "3(1260)"},
    {12, 0, {9}, {47, 48}, {10}, {{128, 4}}, "13(0) 1(1) 8"},
    {6, 0, {9}, {47, 48}, {10}, {{32, 1}}, "8"},
    {12, 0, {10}, {47, 48}, {10}, {{128, 1}, {256, 1}}, "8"},
    {15, 0, {11, 12, 13}, {47, 48}, {6, 10}, {{32, 10}, {48, 1}}, "8"},
    {6, 0, {3, 4}, {45, 46}, {1}, {{32, 4}, {64, 1}, {128, 1}}, "8"},
    {24, 0, {14}, {43, 44}, {0, 1}, {{64, 1}}, "8"},
    {6,
     0,
     {15, 16, 17},
     {43, 44, 49, 50},
     {1, 100},
     {{64, 1}},
     "14(2,0) 14(3,0) 14(4,1) 14(5,1) 8"},
    {5, 0, {18}, {47, 48}, {6}, {}, "8"},
    {1, 0, {19}, {49}, {100}, {}, "8"},
    {12, 0, {20}, {43, 44}, {1}, {}, "8"},
    {54,
     0,
     {21, 22, 23},
     {45, 46, 51, 52, 53, 54},
     {1, 2, 120},
     {{96, 17}, {1024, 1}},
     "14(2,0) 14(3,0) 14(4,0) 14(5,0) 14(6,0) 14(7,0) 14(8,0) 14(9,0) 14(10,1) 14(11,1) "
     "14(12,1) 14(13,1) 14(14,1) 14(15,1) 14(16,1) 14(17,1) 8"},
    {24, 0, {26}, {43, 44}, {1}, {{16, 20}, {128, 1}}, "15(0) -3 12(1) 9(5) 9(6) 11(3,4) 1(2) 8"},
    {48, 0, {27, 28}, {55, 56}, {1}, {{20, 12}, {40, 11}}, "7(1320,6) 3(1620)"},
    {42,
     0,
     {29, 30, 31, 32},
     {43, 44, 55, 56, 57},
     {1, 20},
     {{15, 11}, {64, 1}, {100, 1}, {192, 1}},
     "3(2370) 13(1) 1(3) 10 9(7) 9(8) 9(9) 9(10) 9(11) 9(12)"},
    {48, 0, {33, 34, 35, 36}, {43, 44}, {1}, {}, "8 5(900,13) 8 5(1080,13) 8"},
    {0, 45, {1, 37, 38, 39, 40, 62}, {0, 59, 65, 71, 77, 78}, {1, 20}, {}, "1(4) 4(0,-760)"},
    {20,
     13,
     {41, 42, 43, 44, 46, 62},
     {0, 39, 40, 43, 44, 71, 77, 78},
     {1, 50},
     {{40, 12}},
     "4(0,-1000) 4(0,-1080) 4(0,-1160) 4(0,-1240) 4(0,-1440)"},
    {52,
     35,
     {1, 2, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56},
     {39, 40, 41, 42, 43, 44, 49, 50, 58, 59, 65, 71, 77, 78},
     {1, 10, 20, 30, 100},
     {},
     "4(0,-1520) 4(0,-1600) 4(0,-1720) 4(0,-1840) 4(0,-2040) 4(0,-2270) 4(0,-2360) "
     "4(0,-2440) 4(0,-2520) 4(0,-2880)"},
    {24, 0, {59}, {43, 44}, {1}, {}, "8"},
    {6,
     0,
     {60, 61},
     {43, 44, 49, 50},
     {1, 100},
     {{64, 1}},
     "14(2,0) 14(3,0) 14(4,1) 14(5,1) 8 1(5) 15(1) -3 -2"},
};

class ShippedLevel : public testing::Test {
protected:
    void SetUp() override {
        // The stream is walked afresh for each test, and parts is built from the result, so the
        // two agree on every position.
        items = walkStream();
        parts = stretches(items);
    }

    std::vector<Item> items;
    std::vector<Stretch> parts;
};

TEST_F(ShippedLevel, WalkEndsOnTheEndOfGameMarkerAsTheLastInteger) {
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().first(), ITEM_END_OF_GAME);
    // Checks that the walk used up the stream, with no integers left behind the marker.
    EXPECT_EQ(items.back().pos, levelStreamLength - 1);
    EXPECT_EQ(levelStreamLength, 6396);
    int records = 0;
    for (const Item& item : items) {
        records += item.isRecord();
        if (item.isCommand()) {
            EXPECT_GE(item.code(), 0) << "at " << item.pos;
            EXPECT_LE(item.code(), 16) << "at " << item.pos;
        }
    }
    // This equals the sums of the first two columns of LAYOUT, 483 ships and 93 props, so adding
    // or removing a record means changing both places.
    EXPECT_EQ(records, 576);
}

TEST_F(ShippedLevel, EveryStretchMatchesTheWaveLayout) {
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(parts.size(), std::size(LAYOUT));
    for (size_t i = 0; i < parts.size(); ++i) {
        const Summary got = summarise(parts[i]);
        const ExpectedStretch& want = LAYOUT[i];
        // Counted from 1 here, as in the stretch column of the joint table further down.
        SCOPED_TRACE("stretch " + std::to_string(i + 1));
        EXPECT_EQ(got.ships, want.ships);
        EXPECT_EQ(got.props, want.props);
        EXPECT_EQ(got.patterns, want.patterns);
        EXPECT_EQ(got.images, want.images);
        EXPECT_EQ(got.hps, want.hps);
        EXPECT_EQ(got.waits, want.waits);
        EXPECT_EQ(got.others, want.others);
    }
}

TEST_F(ShippedLevel, OpeningStartsWithLayersMusicCameraThenTheFirstShips) {
    // Raw integers rather than Items, so this also pins the encoding itself. Five backgrounds of 9
    // integers are followed by music (5), camera path 0 (4), a wait of 64 (4), a ship record (9),
    // a wait of 16 (4) and a second ship (9), 80 in all.
    const int opening[] = {-1,  7,   9,   0,  0,  0, 0,  0, 0,   -1,  7,   9,   1, 0,  0, 128,
                           256, 0,   -1,  7,  9,  2, 0,  0, 256, 256, 0,   -1,  7, 9,  3, 0,
                           0,   384, 256, 0,  -1, 7, 9,  4, 0,   0,   512, 256, 0, -1, 3, 11,
                           0,   1,   -1,  2,  1,  0, -1, 2, 2,   64,  0,   0,   1, 43, 3, 0,
                           1,   4,   0,   -1, 2,  2, 16, 0, 0,   1,   43,  3,   0, 1,  4, 0};
    for (size_t i = 0; i < std::size(opening); ++i)
        EXPECT_EQ(levelStream[i], opening[i]) << "at " << i;
}

TEST_F(ShippedLevel, LayersUseTheirScrollSettings) {
    // id, x, y, parallax, step, handler
    const std::vector<std::vector<int>> layers = {
        {0, 0, 0, 0, 0, 0},       {1, 0, 0, 128, 256, 0},    {2, 0, 0, 256, 256, 0},
        {3, 0, 0, 384, 256, 0},   {4, 0, 0, 512, 256, 0},    {5, 0, 0, 256, 256, 0},
        {6, 0, 0, 512, 256, 0},   {7, 0, 120, 128, 256, 0},  {8, 0, 120, 160, 256, 0},
        {9, 0, 120, 182, 256, 1}, {10, 0, 120, 187, 256, 1}, {11, 0, 120, 192, 256, 1},
        {12, 0, 120, 200, 256, 1}};
    // Filled in stream order, so the layers must also appear in the order of their ids, with none
    // extra and none missing.
    std::vector<std::vector<int>> got;
    for (const Item& item : items) {
        if (!item.is(CODE_ADD_BACKGROUND)) continue;
        got.emplace_back();
        for (int k = 0; k < item.argCount(); ++k) got.back().push_back(item.arg(k));
    }
    EXPECT_EQ(got, layers);
}

// The ship numbered number in its stretch.
const Item* ship(const Stretch& stretch, int number) {
    // A linear search, because the map is keyed by item index and not by ship number. The result
    // points into the stretch and is null when the wave has no ship with that number.
    for (const auto& [index, n] : stretch.shipNumber)
        if (n == number) return &stretch.items[index];
    return nullptr;
}

TEST_F(ShippedLevel, JointsFastenTheirChildrenWhereTheWavesNeedThem) {
    // child and parent are ship numbers within the stretch. In stretch 15, ships 0 and 1 are the
    // parents; ships 2 to 9 hang on the first and 10 to 17 on the second, in mirrored pairs at x
    // -22 and 22.
    struct Case {
        int stretch;  // 1-based
        int child, parent, x, y, dies, childPattern, parentPattern;
    };
    const Case cases[] = {
        {11, 2, 0, 0, 0, 0, 17, 15},     {11, 3, 0, 0, 0, 0, 17, 15},
        {11, 4, 1, 0, 0, 0, 17, 16},     {11, 5, 1, 0, 0, 0, 17, 16},
        {15, 2, 0, -22, -3, 1, 22, 21},  {15, 3, 0, 22, -3, 1, 22, 21},
        {15, 4, 0, -22, 10, 1, 22, 21},  {15, 5, 0, 22, 10, 1, 22, 21},
        {15, 6, 0, -22, 31, 1, 22, 21},  {15, 7, 0, 22, 31, 1, 22, 21},
        {15, 8, 0, -22, 45, 1, 22, 21},  {15, 9, 0, 22, 45, 1, 22, 21},
        {15, 10, 1, -22, -3, 1, 22, 21}, {15, 11, 1, 22, -3, 1, 22, 21},
        {15, 12, 1, -22, 10, 1, 22, 21}, {15, 13, 1, 22, 10, 1, 22, 21},
        {15, 14, 1, -22, 31, 1, 22, 21}, {15, 15, 1, 22, 31, 1, 22, 21},
        {15, 16, 1, -22, 45, 1, 22, 21}, {15, 17, 1, 22, 45, 1, 22, 21},
        {24, 2, 0, 0, 0, 0, 61, 60},     {24, 3, 0, 0, 0, 0, 61, 60},
        {24, 4, 1, 0, 0, 0, 61, 60},     {24, 5, 1, 0, 0, 0, 61, 60},
    };
    std::vector<std::vector<int>> want, got;
    for (const Case& c : cases) {
        // The two zeros at the end are the child's own record position, compared with the fields
        // F_X and F_Y collected below.
        want.push_back({c.stretch, c.child, c.parent, c.x, c.y, c.dies, c.childPattern,
                        c.parentPattern, 0, 0});
    }
    for (size_t s = 0; s < parts.size(); ++s) {
        for (const Item& item : parts[s].items) {
            if (!item.is(CODE_JOINT)) continue;
            const Item* child = ship(parts[s], item.arg(0));
            const Item* parent = ship(parts[s], item.arg(1));
            // Both ships are looked up in the joint's own stretch and dereferenced next, so a
            // joint to a ship outside its wave has to end the test here.
            ASSERT_TRUE(child && parent) << "joint at " << item.pos;
            // A jointed child's record position is its offset from the joint.
            got.push_back({static_cast<int>(s + 1), item.arg(0), item.arg(1), item.arg(2),
                           item.arg(3), item.arg(4) != 0, child->field(F_PATTERN),
                           parent->field(F_PATTERN), child->field(F_X), child->field(F_Y)});
        }
    }
    EXPECT_EQ(got, want);
}

TEST_F(ShippedLevel, ShipsStartWhereTheirPatternsExpectThem) {
    // Ties a pattern to where its ships may start and which numbers they may have in the wave.
    // Patterns 5, 6 and 7, for example, split a wave of 48 into numbers 0 to 5, 6 to 11 and 12 to
    // 47. The range 0 to 499 allows any number, as a wave holds at most 500 ships.
    struct Rule {
        int pattern;
        std::set<std::pair<int, int>> starts;  // empty: any start
        int firstNumber, lastNumber;           // range of numbers in the wave
        int parity;                            // -1 any, else number % 2
    };
    const Rule rules[] = {
        {5, {{320, 0}}, 0, 5, -1},
        {6, {{0, 0}}, 6, 11, -1},
        {7, {}, 12, 47, -1},
        {19, {{160, -50}}, 0, 499, -1},
        {21, {{340, 55}, {-20, 170}}, 0, 1, -1},
        {26, {{340, 60}, {-20, 60}}, 0, 499, -1},
        {27, {{280, -20}, {40, -20}}, 0, 499, 0},
        {28, {{340, 40}, {-20, 40}}, 0, 499, 1},
        {29, {{-40, 30}, {360, 30}}, 0, 499, -1},
        {31, {{160, -20}}, 14, 17, -1},
        {33, {}, 0, 11, -1},
        {34, {}, 12, 23, -1},
        {35, {}, 24, 35, -1},
        {36, {}, 36, 47, -1},
        {48, {{160, -30}}, 0, 499, -1},
        {49, {{320, 30}}, 0, 499, -1},
        {50, {{0, 20}, {320, 20}}, 0, 499, -1},
        {51, {{0, 30}}, 0, 499, -1},
        {59, {{160, -100}}, 0, 499, -1},
        {60, {{0, 30}, {320, 30}}, 0, 499, -1},
    };
    for (const Stretch& stretch : parts) {
        // Walks the ships through shipNumber, so props are left out even if one used a listed
        // pattern.
        for (const auto& [index, number] : stretch.shipNumber) {
            const Item& item = stretch.items[index];
            for (const Rule& rule : rules) {
                // A pattern without a rule is not checked, so a new pattern that relies on its
                // place or number needs its own row.
                if (item.field(F_PATTERN) != rule.pattern) continue;
                SCOPED_TRACE("pattern " + std::to_string(rule.pattern) + " at " +
                             std::to_string(item.pos));
                const std::pair<int, int> start = {item.field(F_X), item.field(F_Y)};
                EXPECT_TRUE(rule.starts.empty() || rule.starts.count(start));
                EXPECT_GE(number, rule.firstNumber);
                EXPECT_LE(number, rule.lastNumber);
                // Patterns 27 and 28 come in pairs, the first on even numbers and the second on
                // odd ones.
                EXPECT_TRUE(rule.parity < 0 || number % 2 == rule.parity) << number;
            }
        }
    }
}

TEST_F(ShippedLevel, GeneratorsSitWhereTheirStreamsBegin) {
    const std::map<int, std::pair<int, int>> generators = {{PATTERN_2_BOXES_RIGHT, {40, -480}},
                                                           {PATTERN_2_BOXES_LEFT, {280, -560}},
                                                           {PATTERN_2_FALLING_BOXES, {160, -1320}}};
    std::map<int, std::pair<int, int>> got;
    for (const Item& item : items) {
        // Other records are passed over. Comparing the finished maps then also catches a generator
        // that is not in the script at all.
        if (item.isRecord() && generators.count(item.field(F_PATTERN)))
            got[item.field(F_PATTERN)] = {item.field(F_X), item.field(F_Y)};
    }
    EXPECT_EQ(got, generators);
}

TEST_F(ShippedLevel, PropsWaitAboveTheScreenWhenTheClimbBegins) {
    // The camera climbs a pixel every third frame from the start of the ring wave, and the
    // climb's props are placed once that wave is cleared: at the latest a second spiral enters
    // at wave frame 1080 and its last ship leaves 512 frames later, which puts the camera near
    // y -533 (the bound keeps a few pixels of room). A visible prop whose lower edge lay below
    // that would pop up inside the playfield instead of scrolling in; the invisible generators
    // may stand there.
    constexpr int CLIMB_START_FURTHEST_UP = -540;
    for (const Item& item : items) {
        if (!item.isRecord() || item.isShip()) continue;
        const int image = item.field(F_IMAGE);
        // This limit holds for invisible props too; the lowest generator stands exactly on it.
        EXPECT_LE(item.field(F_Y), -480) << "prop at " << item.pos;
        if (image == IMAGE_NULL) continue;
        // y is the middle of the image, so half the height reaches down from it. A prop 40 pixels
        // high may stand at -560 at the lowest, where its lower edge is -540.
        const int lowerEdge = item.field(F_Y) + imageHeight(imageSources[image]) / 2;
        EXPECT_LE(lowerEdge, CLIMB_START_FURTHEST_UP) << "prop at " << item.pos;
    }
}

TEST_F(ShippedLevel, PolarityMatchesTheImage) {
    // Ship, generator, wall block and box images come in light/shadow pairs, the light one
    // first; the light and the shadow boxes each start a run of their own.
    for (const Item& item : items) {
        if (!item.isRecord()) continue;
        const int image = item.field(F_IMAGE);
        // Stays -1 for images that carry no polarity, which are then accepted with either value.
        int polarity = -1;
        // Relies on the image ids: from the first light image on, light and shadow alternate, so
        // the distance modulo 2 is the polarity, 0 for light and 1 for shadow.
        if (image >= IMAGE_ENEMY_GENERATOR_LIGHT && image <= IMAGE_ENEMY_SHIP_6_SHADOW)
            polarity = (image - IMAGE_ENEMY_GENERATOR_LIGHT) % 2;
        if (image == IMAGE_BOX_LIGHT_1 || image == IMAGE_BOX_SHADOW_1)
            polarity = image == IMAGE_BOX_SHADOW_1;
        EXPECT_TRUE(polarity < 0 || item.field(F_POLARITY) == polarity) << "at " << item.pos;
    }
}

TEST_F(ShippedLevel, GuardedItemsAreExactlyTheOptionalWaves) {
    // For each skip command: ships, waits and the last item's kind among the items it may
    // skip, and the kind of the item read next.
    struct Case {
        // The counts in the skip commands are item counts and must follow every edit of the wave
        // behind them. The first skips 12 items, a wave reset, 6 ships and 5 waits; the other two
        // skip 13, 12 ships and a wait-cleared. A count off by one would change last and next
        // here.
        int code, time, ships, waits;
        std::string last, next;
    };
    const Case cases[] = {
        {CODE_SKIP_IF_LATE, 1020, 6, 5, "2", "3"},
        {CODE_SKIP_IF_WAVE_OLD, 900, 12, 0, "8", "5"},
        {CODE_SKIP_IF_WAVE_OLD, 1080, 12, 0, "8", "0"},
    };
    // For a command this is its code, so "2" is a wait, "8" a wait-cleared and "0" a wave reset.
    auto kind = [](const Item& item) {
        return item.isCommand() ? std::to_string(item.code()) : std::to_string(item.first());
    };
    size_t c = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is(CODE_SKIP_IF_LATE) && !items[i].is(CODE_SKIP_IF_WAVE_OLD)) continue;
        // More skip commands than cases would read past the table, so this stops the test first.
        ASSERT_LT(c, std::size(cases));
        const Case& want = cases[c++];
        EXPECT_EQ(items[i].code(), want.code);
        EXPECT_EQ(items[i].arg(0), want.time);
        const int n = items[i].arg(1);
        // The item after the skipped ones is read below as well, hence the extra 1.
        ASSERT_LT(i + n + 1, items.size());
        int ships = 0, waits = 0;
        for (int k = 1; k <= n; ++k) {
            ships += items[i + k].isShip();
            waits += items[i + k].is(CODE_WAIT);
            EXPECT_TRUE(items[i + k].isCommand() || items[i + k].isRecord()) << "markers";
        }
        EXPECT_EQ(ships, want.ships);
        EXPECT_EQ(waits, want.waits);
        EXPECT_EQ(kind(items[i + n]), want.last);
        EXPECT_EQ(kind(items[i + n + 1]), want.next);
    }
    // The loop alone would pass if a skip command were missing; this makes sure that each case was
    // met.
    EXPECT_EQ(c, std::size(cases));
}

TEST_F(ShippedLevel, LoopRepeatsTwoPairsWithTheirWaits) {
    auto loop = std::find_if(items.begin(), items.end(),
                             [](const Item& item) { return item.is(CODE_LOOP); });
    ASSERT_NE(loop, items.end());
    // The second argument is how many items the loop goes back, which here must cover two waits
    // and four ships.
    ASSERT_EQ(loop->arg(1), 6);
    // Keeps the step back of 6 items inside the vector.
    ASSERT_GE(loop - items.begin(), 6);
    const Item* body = &*(loop - 6);
    EXPECT_TRUE(body[0].is(CODE_WAIT) && body[0].arg(0) == 40);
    EXPECT_TRUE(body[1].isShip() && body[2].isShip());
    EXPECT_TRUE(body[3].is(CODE_WAIT) && body[3].arg(0) == 20);
    EXPECT_TRUE(body[4].isShip() && body[5].isShip());
    // The body is two groups of three, a wait and then a pair of ships, so the pairs start at 1
    // and 4. In both, the circle ship comes before the crossing one; swapping them would change
    // the even and odd numbers those patterns need.
    for (int k = 0; k < 6; k += 3) {
        EXPECT_EQ(body[k + 1].field(F_PATTERN), PATTERN_2_CIRCLE);
        EXPECT_EQ(body[k + 2].field(F_PATTERN), PATTERN_2_CROSSING);
    }
}

TEST(DevLevelCommand, PrintsTheStreamInOrder) {
    // The adjacent string literals join at compile time into the path of the dev program and its
    // level argument.
    FILE* pipe = popen(VELMORA_DEV_PATH " level", "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<int> printed;
    // Reads until the output ends or something other than an integer turns up; a stray word would
    // cut the list short and fail the comparison below.
    for (int v; fscanf(pipe, "%d", &v) == 1;) printed.push_back(v);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(printed, std::vector<int>(levelStream, levelStream + levelStreamLength));
}

// ------------------------------------------------------------ the script compiler

namespace fs = std::filesystem;

const std::string compiler = VELMORA_BUILD_DIR "/tools/velmora-levelgen";

// A file that cannot be opened gives an empty string, so asking for errors or output that were not
// written does not fail by itself.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the compiler program on a text and looks at its exit status, its messages and the file it
// writes. Every test works in a directory of its own.
class LevelCompiler : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs that happen side by side out of each other's
        // files.
        dir = fs::temp_directory_path() /
              ("velmora_levelgen_" + std::to_string(getpid()) + "_" + test->name());
        // Clears what an earlier run with the same process id may have left, so that an old
        // out.cpp cannot be taken for new output.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the compiler starts.
        std::ofstream(dir / "level.txt") << text;
        const std::string command = compiler + " " + (dir / "level.txt").string() + " " +
                                    (dir / "out.cpp").string() + " 2>" +
                                    (dir / "errors.txt").string();
        // Returns the status from std::system, where 0 means success. errors.txt is rewritten on
        // each run, but out.cpp is not removed between runs of one test.
        return std::system(command.c_str());
    }
    std::string errors() { return readFile(dir / "errors.txt"); }
    std::string output() { return readFile(dir / "out.cpp"); }

    fs::path dir;
};

TEST_F(LevelCompiler, EachItemBecomesItsIntegers) {
    struct Case {
        const char* line;
        const char* ints;
    };
    const Case cases[] = {
        {"enemy x=340 y=55 hp=120 image=51 pattern=1_19 polarity=light rotate=no fireback=40 "
         "type=ship",
         "340, 55, 120, 51, 21, 0, 0, 40, 0,"},
        {"enemy type=destructible fireback=5 rotate=yes polarity=shadow pattern=box image=65 "
         "hp=20 y=-2840 x=100",
         "100, -2840, 20, 65, 1, 1, 1, 5, 2,"},
        {"enemy x=0 y=0 hp=0 image=0 pattern=2_bossShield polarity=light rotate=no fireback=0 "
         "type=solid",
         "0, 0, 0, 0, 64, 0, 0, 0, 1,"},
        {"wave-reset", "-1, 1, 0,"},
        {"camera-path 4", "-1, 2, 1, 4,"},
        {"wait 0", "-1, 2, 2, 0,"},
        {"wait-timer 1260", "-1, 2, 3, 1260,"},
        {"wait-camera y=-760 x=0", "-1, 3, 4, 0, -760,"},
        {"skip-if-wave-old time=900 count=13", "-1, 3, 5, 900, 13,"},
        {"skip-if-late time=1020 count=12", "-1, 3, 6, 1020, 12,"},
        {"wait-cleared", "-1, 1, 8,"},
        {"background id=9 x=0 y=120 parallax=182 step=256 handler=1",
         "-1, 7, 9, 9, 0, 120, 182, 256, 1,"},
        {"clear-backgrounds", "-1, 1, 10,"},
        {"music first=3 loop=4", "-1, 3, 11, 3, 4,"},
        {"chapter 1", "-1, 2, 12, 1,"},
        {"intro 1", "-1, 2, 13, 1,"},
        {"boss 1", "-1, 2, 15, 1,"},
        {"debug-dump", "-1, 1, 16,"},
        {"battle-report", "-3,"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(
            run(std::string("# one item\n\n  ") + c.line + "   # trailing note\nend-of-game\n"), 0)
            << c.line << "\n"
            << errors();
        // A generated row ends with the number of the source line it came from, here 3.
        EXPECT_NE(output().find(std::string("    ") + c.ints + "  // 3: "), std::string::npos)
            << c.line << "\n"
            << output();
        EXPECT_NE(output().find("    -2,  // 4: end-of-game"), std::string::npos);
    }
}

// Joints and loops refer back to earlier items, so they cannot be tested on a line of their own.
// The joint needs two ships before it, and the loop's count of 4 takes in both ships, the joint
// and the wait.
TEST_F(LevelCompiler, JointsAndLoopsWithinReach) {
    const std::string text =
        "enemy x=1 y=2 hp=1 image=43 pattern=1_13 polarity=light rotate=yes fireback=0 "
        "type=ship\n"
        "enemy x=1 y=2 hp=1 image=43 pattern=1_15 polarity=light rotate=yes fireback=0 "
        "type=ship\n"
        "joint child=1 parent=0 x=-22 y=45 dies=yes\n"
        "wait 40\n"
        "loop until=1320 count=4\n"
        "end-of-game\n";
    ASSERT_EQ(run(text), 0) << errors();
    EXPECT_NE(output().find("-1, 6, 14, 1, 0, -22, 45, 1,"), std::string::npos) << output();
    EXPECT_NE(output().find("-1, 3, 7, 1320, 4,"), std::string::npos) << output();
}

// The level text and the game name patterns from one list; each name must compile to the id
// of the callback it names.
TEST_F(LevelCompiler, EveryPatternNameCompilesToItsCallbackId) {
    // Built from the same macro list as the ids, so the position of a name in this array is its
    // id.
    const char* const names[] = {
#define VELMORA_PATTERN_NAME(name, role) #name,
        VELMORA_PATTERNS(VELMORA_PATTERN_NAME)
#undef VELMORA_PATTERN_NAME
    };
    ASSERT_EQ(std::size(names), static_cast<size_t>(PATTERN_COUNT));
    std::string text;
    // One enemy per line puts the pattern with id n on line n + 1. They all belong to one wave, so
    // this works for up to 500 patterns.
    for (const char* name : names)
        text += "enemy x=1 y=2 hp=1 image=43 pattern=" + std::string(name) +
                " polarity=light rotate=yes fireback=4 type=ship\n";
    ASSERT_EQ(run(text + "end-of-game\n"), 0) << errors();
    const std::string compiled = output();
    for (int id = 0; id < PATTERN_COUNT; ++id) {
        // Holds both the id and the line number, so a name compiled to the wrong id cannot be
        // hidden by another row that has that id.
        const std::string record = "    1, 2, 1, 43, " + std::to_string(id) + ", 0, 1, 4, 0,  // " +
                                   std::to_string(id + 1) + ": ";
        EXPECT_NE(compiled.find(record), std::string::npos) << names[id];
    }
}

TEST_F(LevelCompiler, FaultsStopTheBuildWithFileAndLine) {
    const std::string ship =
        "enemy x=1 y=2 hp=1 image=43 pattern=1_1 polarity=light rotate=yes fireback=4 type=ship\n";
    // line is where the fault must be reported, counted from 1, and message is the text that must
    // follow it; the compiler may say more after that.
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"wait 1\nfly 3\nend-of-game\n", 2, "unknown item \"fly\""},
        {"wait\nend-of-game\n", 1, "wait takes 1 field(s), 0 given"},
        {"wait 1 2\nend-of-game\n", 1, "wait takes 1 field(s), 2 given"},
        {"music first=1\nend-of-game\n", 1, "music takes 2 field(s), 1 given"},
        {"music first=1 loop=1 volume=3\nend-of-game\n", 1, "music takes 2 field(s), 3 given"},
        {"music first=1 lop=1\nend-of-game\n", 1, "music has no field \"lop=1\""},
        {"music first=1 first=2\nend-of-game\n", 1, "field first is given twice"},
        {"music first 1\nend-of-game\n", 1, "music has no field \"first\""},
        {"music first=5 loop=1\nend-of-game\n", 1, "first 5 is outside 0 to 4"},
        {"wait -1\nend-of-game\n", 1, "frames -1 is outside"},
        {"wait 1.5\nend-of-game\n", 1, "frames takes an integer, not \"1.5\""},
        {"wait 99999999999\nend-of-game\n", 1, "frames takes an integer"},
        {"camera-path 6\nend-of-game\n", 1, "path 6 is outside 0 to 5"},
        {"\n" +
             std::string(ship).replace(ship.find("image=43"), 8,
                                       "image=" + std::to_string(IMAGE_COUNT)) +
             "end-of-game\n",
         2,
         "image " + std::to_string(IMAGE_COUNT) + " is outside 0 to " +
             std::to_string(IMAGE_COUNT - 1)},
        {std::string(ship).replace(ship.find("x=1"), 3, "x=-2") + "end-of-game\n", 1,
         "x -2 would read as a command or marker"},
        {std::string(ship).replace(ship.find("pattern=1_1"), 11, "pattern=1_22") + "end-of-game\n",
         1, "pattern is one of null, box, prop, 1_1"},
        {std::string(ship).replace(ship.find("polarity=light"), 14, "polarity=dark") +
             "end-of-game\n",
         1, "polarity is one of light, shadow, not \"dark\""},
        {ship + ship + "wave-reset\n" + ship + "joint child=1 parent=0 x=0 y=0 dies=no\n" +
             "end-of-game\n",
         5, "joint names ship 1 but the wave has 1 so far"},
        {ship + ship + "joint child=1 parent=1 x=0 y=0 dies=no\nend-of-game\n", 3,
         "a ship cannot be jointed to itself"},
        {"wait 1\nloop until=10 count=2\nend-of-game\n", 2,
         "loop reaches back 2 items, only 1 come before it"},
        {ship + "wait-cleared\n" + ship + "loop until=10 count=3\nend-of-game\n", 4,
         "the loop body holds wait-cleared (line 2)"},
        {"wait 1\n# no end\n", 2, "the level must end with end-of-game"},
        {"end-of-game\nwait 1\n", 2, "nothing may follow end-of-game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(run(c.text), 0);
        const std::string where = (dir / "level.txt").string() + ":" + std::to_string(c.line);
        EXPECT_NE(errors().find(where + ": " + c.message), std::string::npos) << errors();
        // A rejected text must leave no output behind, or the build could go on with a partial
        // level. No case here compiles, so the file cannot come from an earlier one.
        EXPECT_FALSE(fs::exists(dir / "out.cpp"));
    }
}

TEST_F(LevelCompiler, WaveSizeIsBounded) {
    std::string ships;
    const std::string ship =
        "enemy x=1 y=2 hp=1 image=43 pattern=1_1 polarity=light rotate=yes fireback=4 type=ship\n";
    const std::string prop =
        "enemy x=1 y=2 hp=1 image=71 pattern=box polarity=light rotate=no fireback=0 type=solid\n";
    // Props are mixed in to show that they do not count: 1000 records with 500 ships are accepted.
    for (int i = 0; i < 500; ++i) ships += ship + prop;
    ASSERT_EQ(run(ships + "end-of-game\n"), 0) << errors();
    EXPECT_NE(run(ships + ship + "end-of-game\n"), 0);
    EXPECT_NE(errors().find(":1001: a wave holds at most 500 ships"), std::string::npos)
        << errors();
    // The same extra ship is fine after a wave reset, because the limit applies to a wave and not
    // to the level.
    EXPECT_EQ(run(ships + "wave-reset\n" + ship + "end-of-game\n"), 0) << errors();
}

}  // namespace
