/*
 * Checks how finished games are ranked, printed and kept in Velmora.scores, from single calls to
 * whole games. Most tests enter a fresh ScoresDirectory, which becomes the working directory, put
 * a file there, capture stdout around a call such as keepScore, then compare both the printed
 * lines and the bytes left on disk. The option test runs the game as a separate program instead,
 * and the last tests play games inside this process, where G_keepScores decides whether a score is
 * entered. Working directory, captured stdout and the game's globals belong to the whole process,
 * so each test has to give them back before the next one starts.
 */
#include "shell/scores.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bosses/boss_enemy.h"
#include "program_run.h"
#include "shell/extras.h"
#include "tests/play_game_fixture.h"
#include "tests/special_files.h"

namespace {

namespace fs = std::filesystem;

const char* const HEADER = "Velmora scores 1\n";

// A file that cannot be opened gives an empty string, the same as an empty file, so tests that
// care about absence ask fs::exists instead. Binary mode keeps the bytes as they are on disk.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the text is complete on disk before the code under test reads it.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Ten Normal scores from 10000 down to 1000.
std::string fullNormal() {
    std::string lines;
    // Counts down so that the lines come out best first. For i = 10 the line is "Normal 10000
    // 2024-01-10 10 no", for i = 9 it is "Normal 9000 2024-01-09 9 no", with the zero added to
    // keep the day at two digits.
    for (int i = 10; i >= 1; --i)
        lines += "Normal " + std::to_string(1000 * i) + " 2024-01-" + (i < 10 ? "0" : "") +
                 std::to_string(i) + " " + std::to_string(i) + " no\n";
    return lines;
}

// The date must fit entry.date with its terminator, since strcpy checks no length; the callers
// pass ten characters, as in "2024-05-01".
ScoreEntry entryOf(int score, const char* date, int chain, bool bothBosses) {
    ScoreEntry entry;
    entry.score = score;
    strcpy(entry.date, date);
    entry.longestChain = chain;
    entry.bothBosses = bothBosses;
    return entry;
}

// Local date in the form the table uses, for games played to their end here, whose entries carry
// the day of the run and not a fixed date.
std::string today() {
    const time_t now = time(nullptr);
    char date[DATE_LENGTH + 1];
    struct tm local;
    strftime(date, sizeof date, "%Y-%m-%d", localtime_r(&now, &local));
    return date;
}

// Runs in a working directory of its own, as the game does in the player's.
class ScoresDirectory {
public:
    // The process id keeps test programs running side by side apart. The old directory is
    // remembered before the change, because members are initialised ahead of the constructor's
    // body. Leftovers under the same name are removed first, so every use starts empty.
    explicit ScoresDirectory(const std::string& name)
        : directory(fs::temp_directory_path() /
                    ("velmora-scores-" + name + "-" + std::to_string(getpid()))),
          saved(fs::current_path()) {
        fs::remove_all(directory);
        fs::create_directories(directory);
        fs::current_path(directory);
    }
    // Leaves the directory before deleting it, so the process is not left standing in one that no
    // longer exists. Deleting also works when a test has already removed the directory itself.
    ~ScoresDirectory() {
        fs::current_path(saved);
        fs::remove_all(directory);
    }
    fs::path file(const char* name = "Velmora.scores") const { return directory / name; }

    fs::path directory;
    fs::path saved;
};

// One finished game: the file before it, the entry passed to keepScore, and what must be printed
// and stored afterwards.
struct GameEnd {
    const char* name;
    const char* before;  // the file's text, or null for none
    int difficulty;
    ScoreEntry entry;
    const char* printed;
    const char* after;    // the file's text afterwards, or null for none
    const char* damaged;  // Velmora.scores.damaged afterwards, or null for none
};

const std::string NEW_LINE = "Normal 1472680 2024-05-01 12 yes\n";

// The new line goes into the block of its own difficulty and is ranked there alone. In
// ThirdAmongOthers 1,472,680 lands below 2,000,000 and 1,500,000 and above 10, while the Easy and
// Hard lines stay where they were. An equal score ranks below the older one, and a score of 0 is
// still entered.
const GameEnd GAME_ENDS[] = {
    {"NoFileYet", nullptr, DIFFICULTY_NORMAL, entryOf(1472680, "2024-05-01", 12, true),
     "Game over on Normal: 1,472,680, 1st best\n",
     "Velmora scores 1\n"
     "Normal 1472680 2024-05-01 12 yes\n",
     nullptr},
    {"ThirdAmongOthers",
     "Velmora scores 1\nEasy 5 2023-12-31 0 no\nNormal 2000000 2024-02-01 30 yes\n"
     "Normal 1500000 2024-02-02 20 yes\nNormal 10 2024-02-03 0 no\nHard 7 2024-02-04 1 no\n",
     DIFFICULTY_NORMAL, entryOf(1472680, "2024-05-01", 12, true),
     "Game over on Normal: 1,472,680, 3rd best\n",
     "Velmora scores 1\nEasy 5 2023-12-31 0 no\nNormal 2000000 2024-02-01 30 yes\n"
     "Normal 1500000 2024-02-02 20 yes\nNormal 1472680 2024-05-01 12 yes\n"
     "Normal 10 2024-02-03 0 no\nHard 7 2024-02-04 1 no\n",
     nullptr},
    {"TieGoesBelow", "Velmora scores 1\nHard 500 2024-02-01 1 no\n", DIFFICULTY_HARD,
     entryOf(500, "2024-05-01", 2, false), "Game over on Hard: 500, 2nd best\n",
     "Velmora scores 1\nHard 500 2024-02-01 1 no\nHard 500 2024-05-01 2 no\n", nullptr},
    {"FirstOfEasyAndZero", "Velmora scores 1\nNormal 500 2024-02-01 1 no\n", DIFFICULTY_EASY,
     entryOf(0, "2024-05-01", 0, false), "Game over on Easy: 0, 1st best\n",
     "Velmora scores 1\nEasy 0 2024-05-01 0 no\nNormal 500 2024-02-01 1 no\n", nullptr},
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages,
// not the bytes of the struct.
void PrintTo(const GameEnd& c, std::ostream* out) {
    *out << c.name;
}

class GameEndTest : public testing::TestWithParam<GameEnd> {};

TEST_P(GameEndTest, PrintsTheLineAndKeepsTheTable) {
    const GameEnd& c = GetParam();
    ScoresDirectory here(c.name);
    if (c.before) writeFile(here.file(), c.before);
    // GoogleTest allows one stdout capture at a time, so each one is closed by GetCapturedStdout
    // before another begins.
    testing::internal::CaptureStdout();
    keepScore(c.difficulty, c.entry);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    if (c.after)
        EXPECT_EQ(readFile(here.file()), c.after);
    else
        EXPECT_FALSE(fs::exists(here.file()));
    if (c.damaged)
        EXPECT_EQ(readFile(here.file("Velmora.scores.damaged")), c.damaged);
    else
        EXPECT_FALSE(fs::exists(here.file("Velmora.scores.damaged")));
    EXPECT_EQ(fs::directory_iterator(here.directory) == fs::directory_iterator(),
              !c.after && !c.damaged)
        << "no new file left behind";
}

INSTANTIATE_TEST_SUITE_P(Table, GameEndTest, testing::ValuesIn(GAME_ENDS),
                         [](const testing::TestParamInfo<GameEnd>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold no spaces or punctuation.
                             return std::string(info.param.name);
                         });

// A full table, a new score against its tenth and its first.
struct FullTableCase {
    int score;
    const char* printed;
    // True when the new line enters the table, which also means that the old tenth, 1000, leaves
    // it.
    bool changed;
};

TEST(Scores, FullTableKeepsItsTenBest) {
    const FullTableCase cases[] = {
        {999, "Game over on Normal: 999, not among the 10 best\n", false},
        {1000, "Game over on Normal: 1,000, not among the 10 best\n", false},  // tie: below
        {1001, "Game over on Normal: 1,001, 10th best\n", true},
        {10000, "Game over on Normal: 10,000, 2nd best\n", true},
        {2000000000, "Game over on Normal: 2,000,000,000, 1st best\n", true},
    };
    for (const FullTableCase& c : cases) {
        ScoresDirectory here("full");
        const std::string before = HEADER + fullNormal();
        writeFile(here.file(), before);
        testing::internal::CaptureStdout();
        keepScore(DIFFICULTY_NORMAL, entryOf(c.score, "2024-05-01", 3, false));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.score;
        const std::string after = readFile(here.file());
        EXPECT_EQ(after != before, c.changed) << c.score;
        // The May date tells the new line from the January ones, so a tie at 1000 or 10000 cannot
        // be mistaken for the entry already there.
        const std::string line = "Normal " + std::to_string(c.score) + " 2024-05-01 3 no\n";
        EXPECT_EQ(after.find(line) != std::string::npos, c.changed) << c.score;
        // The space after 1000 matters: without it the search would also match "Normal 10000".
        EXPECT_EQ(after.find("Normal 1000 ") == std::string::npos, c.changed)
            << "the old tenth drops out: " << c.score;
    }
}

// A file the game did not write as it is: set aside, whole, under a free name.
TEST(Scores, DamagedFileIsSetAsideAndANewTableStarts) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"Velmora scores 2\nNormal 5 2024-01-01 0 no\n", 1},
        {"Velmora scores 1\nNormal 5 2024-01-01 0 maybe\n", 2},
        {"Velmora scores 1\nNormal 5 2024-01-01 0 no\nNormal 5x 2024-01-01 0 no\n", 3},
        {"Velmora scores 1\nMedium 5 2024-01-01 0 no\n", 2},
        {"Velmora scores 1\nNormal 5 2024-1-01 0 no\n", 2},
        {"Velmora scores 1\nNormal 5 2024-01-01 0\n", 2},
        {"Velmora scores 1\nNormal 5 2024-01-01 0 no extra\n", 2},
        {"Velmora scores 1\nNormal -5 2024-01-01 0 no\n", 2},
        {"Velmora scores 1\nNormal 2147483648 2024-01-01 0 no\n", 2},
        {"Velmora scores 1\n\n", 2},
        {"Velmora scores 1\nNormal 5 2024-01-01 0 no                                      "
         "                                                 \n",
         2},
    };
    for (const auto& c : cases) {
        ScoresDirectory here("damaged");
        writeFile(here.file(), c.text);
        // Takes the first name for damaged files, so the new one must go to
        // Velmora.scores.damaged.2 and leave this one as it was.
        writeFile(here.file("Velmora.scores.damaged"), "an older one\n");
        testing::internal::CaptureStdout();
        keepScore(DIFFICULTY_NORMAL, entryOf(50, "2024-05-01", 1, false));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Velmora.scores does not read (line " + std::to_string(c.line) +
                      "): set aside as Velmora.scores.damaged.2, a new table starts\n"
                      "Game over on Normal: 50, 1st best\n")
            << c.text;
        EXPECT_EQ(readFile(here.file("Velmora.scores.damaged.2")), c.text);
        EXPECT_EQ(readFile(here.file("Velmora.scores.damaged")), "an older one\n");
        // Nothing is rescued from the damaged file: even where a good line came before the bad
        // one, the new table holds the score of 50 alone, which is why it is printed as 1st best.
        EXPECT_EQ(readFile(here.file()), std::string(HEADER) + "Normal 50 2024-05-01 1 no\n");
    }
}

TEST(Scores, EleventhLineOfADifficultyIsDamage) {
    ScoresDirectory here("eleventh");
    writeFile(here.file(),
              HEADER + fullNormal() + "Hard 1 2024-01-01 0 no\n" + "Normal 1 2024-01-01 0 no\n");
    ScoreTable table;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(loadScores(&table));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Velmora.scores does not read (line 13): set aside as Velmora.scores.damaged, a new "
              "table starts\n");
    // The ten good lines read before the bad one must not stay in the table either.
    EXPECT_EQ(table.counts[DIFFICULTY_NORMAL], 0);
}

// What stands in the file's place, or a directory where nothing can be made: a line, the game
// goes on, nothing is touched.
TEST(Scores, NothingKeptWhereTheFileCannotBe) {
    // Opening a fifo for reading normally waits for a writer, so code that opened it without
    // looking at its type first could hang here and not merely fail.
    for (fs::file_type type : {fs::file_type::directory, fs::file_type::fifo}) {
        ScoresDirectory here("special");
        makeSpecialFile(type, here.file().string());
        testing::internal::CaptureStdout();
        keepScore(DIFFICULTY_NORMAL, entryOf(1000, "2024-05-01", 1, false));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Velmora.scores is not a regular file, the scores are not kept\n"
                  "Game over on Normal: 1,000, not kept\n");
        EXPECT_EQ(fs::status(here.file()).type(), type);
        EXPECT_FALSE(fs::exists(here.file("Velmora.scores.damaged")));
    }
    // Even root can make nothing in a directory that is gone.
    ScoresDirectory here("gone");
    // The process now stands in a removed directory. A missing file counts as an empty table, so
    // the score is still ranked 1st, and the failure shows only when the table is saved.
    fs::remove(here.directory);
    testing::internal::CaptureStdout();
    keepScore(DIFFICULTY_HARD, entryOf(1000, "2024-05-01", 1, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Game over on Hard: 1,000, 1st best\n"
              "The score was not kept in Velmora.scores: No such file or directory\n");
}

TEST(Scores, DamagedFileThatCannotBeSetAsideIsLeftAlone) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: a directory without write permission is still writable";
    ScoresDirectory here("locked");
    writeFile(here.file(), "not a table\n");
    // Without write permission the file can still be read and found damaged, but not renamed, as a
    // rename changes the directory.
    fs::permissions(here.directory, fs::perms::owner_read | fs::perms::owner_exec);
    testing::internal::CaptureStdout();
    keepScore(DIFFICULTY_NORMAL, entryOf(1000, "2024-05-01", 1, false));
    const std::string printed = testing::internal::GetCapturedStdout();
    // Given back before the ScoresDirectory is destroyed: remove_all could not delete the file
    // otherwise, and its exception would leave a destructor and end the program.
    fs::permissions(here.directory, fs::perms::owner_all);
    EXPECT_EQ(printed,
              "Velmora.scores does not read (line 1) and cannot be set aside: Permission denied; "
              "the scores are not kept\nGame over on Normal: 1,000, not kept\n");
    EXPECT_EQ(readFile(here.file()), "not a table\n");
}

// Each file the game saves by new file and rename sweeps the new files of its own saves killed
// before their rename, when it is read: those left unchanged a minute, not another game's now.
TEST(Scores, ReadingAFileRemovesOnlyItsOwnStaleNewFiles) {
    // A saved file and the call that reads it, and so sweeps beside it. Lambdas without captures
    // convert to the plain function pointer.
    struct Reader {
        const char* file;
        void (*read)();
    };
    const Reader readers[] = {
        {"Velmora.scores",
         [] {
             ScoreTable table;
             loadScores(&table);
         }},
        {"Velmora.ini", readExtrasFile},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.file);
        ScoresDirectory here("stale");
        const std::string file = reader.file;
        // Each reader is tried with the other's file name, so both directions are checked: a stale
        // new file of the scores survives reading the settings, and the reverse.
        const std::string other = file == "Velmora.ini" ? "Velmora.scores" : "Velmora.ini";
        const struct {
            std::string name;
            int age;
            bool removed;
        } entries[] = {
            {file + ".aZ09xQ", 120, true},
            {file + ".Q1w2E3", 2, false},  // another game's, being saved
            {other + ".aZ09xQ", 120, false},
        };
        for (const auto& e : entries) {
            writeFile(here.file(e.name.c_str()), "x\n");
            // Set after the file is written, since writing would bring the modification time back
            // to now. An age of 120 seconds lies past the minute's limit and 2 seconds well within
            // it. The bare name works because the working directory is the test's own.
            const time_t then = time(nullptr) - e.age;
            const timespec times[2] = {{then, 0}, {then, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, e.name.c_str(), times, 0), 0) << e.name;
        }
        testing::internal::CaptureStdout();
        reader.read();
        testing::internal::GetCapturedStdout();
        for (const auto& e : entries)
            EXPECT_EQ(fs::exists(here.file(e.name.c_str())), !e.removed) << e.name;
    }
}

TEST(ScoresOption, PrintsTheThreeTables) {
    ProgramRun program("scores-option");
    EXPECT_EQ(program.runGame("-u DISPLAY SDL_AUDIODRIVER=dummy", "--scores"), 0);
    EXPECT_EQ(program.output, "Easy: none yet\nNormal: none yet\nHard: none yet\n");
    // Asking for the tables must not create a scores file, so the directory still lists only what
    // it held for the run.
    EXPECT_EQ(program.directoryEntries(), std::vector<std::string>{"sfx"}) << "nothing written";
    writeFile(fs::path(program.directory) / "Velmora.scores",
              "Velmora scores 1\nNormal 1472680 2024-05-01 12 yes\nNormal 500 2024-05-02 0 no\n");
    EXPECT_EQ(program.runGame("-u DISPLAY SDL_AUDIODRIVER=dummy", "--scores"), 0);
    EXPECT_EQ(program.output,
              "Easy: none yet\n"
              "Normal:\n"
              "  Place          Score  Date        Chain  Both bosses\n"
              "      1      1,472,680  2024-05-01     12  yes\n"
              "      2            500  2024-05-02      0  no\n"
              "Hard: none yet\n");
    // The file has to go first, because a directory cannot be created under a name that a file
    // holds. With the directory in place the option must end with status 1 and print no tables.
    fs::remove(fs::path(program.directory) / "Velmora.scores");
    fs::create_directory(fs::path(program.directory) / "Velmora.scores");
    EXPECT_EQ(program.runGame("-u DISPLAY SDL_AUDIODRIVER=dummy", "--scores"), 1);
    EXPECT_EQ(program.output, "Velmora.scores is not a regular file, the scores are not kept\n");
}

// A game played to its end in this process, as the game's main plays it.
class KeptGameTest : public PlayGameTest {
protected:
    // Built before SetUp runs and destroyed after TearDown, so the whole game, its saving
    // included, happens in this directory.
    ScoresDirectory here{"game"};
    void SetUp() override {
        PlayGameTest::SetUp();
        G_keepScores = true;
    }
    void TearDown() override {
        // The flag is global and outlives the test. Left on, it would make later games in this
        // process enter their scores too.
        G_keepScores = false;
        PlayGameTest::TearDown();
    }
};

// The longest chain is the game's, over chapters whose report set the count back; a boss falls
// each time the fight leaves it beaten with time on its clock, not when the clock ran out.
TEST_F(KeptGameTest, GameEndEntersTheScoreWithItsLongestChainAndBosses) {
    // How many fights end in one game, and the time left on the boss's clock when each does. Both
    // bosses count as beaten only for two fights with time left, so of the three games just the
    // second is entered with "yes".
    struct Case {
        int bosses;
        int clockLeft;
    };
    for (const Case& c : {Case{1, 10}, Case{2, 10}, Case{2, 0}}) {
        const int bosses = c.bosses;
        // The steps below go by G_record.frames, so each game needs its count started afresh.
        G_record = PlayRecord();
        int beaten = 0;
        // Runs after each frame of play(). Frames 3 to 5 move the chain through 5, 0 and 2, so the
        // entry must show 5, the highest value and not the last. From frame 6 on, each return to
        // PHASE_SCRIPT ends one more fight, and the return after the last sets the score and
        // leaves. With two bosses, beaten goes 0, 1, 2, then 3, a value at which neither branch
        // runs again.
        G_afterFrame = [&] {
            if (G_record.frames == 3) G_maxChain = 5;
            if (G_record.frames == 4) G_maxChain = 0;  // a report left
            if (G_record.frames == 5) G_maxChain = 2;
            if (Level::phase != PHASE_SCRIPT || G_record.frames < 6) return;
            if (beaten == bosses) {
                G_score = 1472680;
                escapeNow();
                beaten += 1;
            } else if (beaten < bosses) {
                Level::be->timeout = c.clockLeft;
                Level::phase = PHASE_BOSS_BEATEN;  // as the fight's last frame leaves it
                beaten += 1;
            }
        };
        testing::internal::CaptureStdout();
        play();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(::linesStartingWith(printed, "Game over").size(), 1u) << printed;
        wait_no_key_pressed(KEY_ESCAPE);
        keys.clear();
    }
    // All three games end on the same score, and a tie goes below, so the lines stand in the order
    // the games were played.
    EXPECT_EQ(readFile(here.file()), std::string(HEADER) + "Normal 1472680 " + today() +
                                         " 5 no\nNormal 1472680 " + today() +
                                         " 5 yes\nNormal 1472680 " + today() + " 5 no\n");
}

// A continue starts the score again, and the chain kept with it.
TEST_F(KeptGameTest, ContinueStartsTheLongestChainAgain) {
    level.enemy(160, 180, ENEMY_SOLID_PROP);
    key(1000, 26000, KEY_ENTER);  // held: the prompt is answered at once
    key(28000, 28500, KEY_ESCAPE);
    // The chain is 7 up to the first continue and is not set again after it. A 7 carried over
    // would show in the kept line, which must read 0.
    G_afterFrame = [] {
        if (G_record.continues == 0) G_maxChain = 7;
        if (G_record.continues >= 1) G_score = 300;
    };
    testing::internal::CaptureStdout();
    play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Game over on Normal: 300, 1st best\n");
    EXPECT_GE(G_record.continues, 1);
    EXPECT_EQ(readFile(here.file()), std::string(HEADER) + "Normal 300 " + today() + " 0 no\n");
}

// Uses the plain fixture, which does not turn G_keepScores on here, so a game ended with Escape
// must print nothing and leave no file.
TEST_F(PlayGameTest, GamesOfDevelopersAndTestsKeepNoScores) {
    ScoresDirectory here("unkept");
    key(1000, 1300, KEY_ESCAPE);
    testing::internal::CaptureStdout();
    play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(here.file()));
}

}  // namespace
