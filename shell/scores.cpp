/*
 * Keeps the best scores in a small text file and prints them. When a game ends, keepGameScore
 * makes an entry; keepScore then reads the file, places the entry with enterScore, prints its
 * standing and replaces the whole file. Reading goes through enterScore too, so a table is in
 * order whatever the order of the file's lines. The result of loadScores rules what follows: true
 * means the file may be written, false that it must be left alone. No table is held here between
 * games, as keepScore starts from the file each time.
 */
#include "shell/scores.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include "platform/regular_file.h"

const char* const string_Velmora_scores = "Velmora.scores";
const char* const string_Velmora_scores_damaged = "Velmora.scores.damaged";

// keepScore and keepGameScore do not look at this flag, so it has to be tested before they are
// called.
bool G_keepScores = false;

namespace {

// The first line must match this exactly: changing it makes files already written count as
// damaged.
const char* const string_header = "Velmora scores 1";
// Indexed by difficulty. The words go into the file as well as on the screen, so renaming one
// makes older lines unreadable.
const char* const DIFFICULTY_NAMES[SCORE_DIFFICULTIES] = {"Easy", "Normal", "Hard"};
const char* const BOTH_BOSSES[] = {"no", "yes"};
constexpr int BOSSES = 2;
// Far more than a line of the file holds; a longer one is no line of it.
constexpr int LINE_MAX_CHARS = 80;
// Must agree with the %15s in readLine. A valid token has at most 10 characters, so a longer one
// cut at 15 still fails its own check.
constexpr int TOKEN_MAX = 15;
constexpr int LINE_TOKENS = 5;
constexpr int NUMBER_DIGITS = 10;  // INT_MAX's
// A second damaged file is set aside beside the first, never over it.
constexpr int SET_ASIDE_TRIES = 100;
constexpr int GROUP = 1000;

// One of names, or -1.
int nameIndex(const char* text, const char* const* names, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!strcmp(text, names[i])) return static_cast<int>(i);
    return -1;
}

bool allDigits(const char* text, size_t length) {
    return strlen(text) == length && strspn(text, "0123456789") == length;
}

// Takes digits alone, where strtoll would also allow a sign or leading spaces. Ten digits fit a
// long long, so the range is tested after converting: 2147483647 is accepted, 2147483648 is not.
// On failure value is left alone.
bool readNumber(const char* text, int* value) {
    const size_t length = strlen(text);
    if (length == 0 || length > NUMBER_DIGITS || !allDigits(text, length)) return false;
    const long long n = strtoll(text, nullptr, 10);
    if (n > INT_MAX) return false;
    *value = static_cast<int>(n);
    return true;
}

// YYYY-MM-DD, by its shape.
bool readDate(const char* text, char* date) {
    if (strlen(text) != DATE_LENGTH || text[4] != '-' || text[7] != '-') return false;
    char digits[DATE_LENGTH + 1];
    // Drops the hyphens, so "2024-05-01" becomes "20240501" and is tested in one go. No calendar
    // is consulted: 2024-99-99 passes too.
    snprintf(digits, sizeof digits, "%.4s%.2s%.2s", text, text + 5, text + 8);
    if (!allDigits(digits, DATE_LENGTH - 2)) return false;
    memcpy(date, text, DATE_LENGTH + 1);
    return true;
}

// "Normal 1472680 2024-05-01 12 yes": the difficulty, the score, the date, the longest chain and
// whether both bosses fell.
bool readLine(const char* line, ScoreTable* table) {
    char tokens[LINE_TOKENS][TOKEN_MAX + 1];
    // Set by %n to the position just after the fifth token; sscanf does not count it in its
    // result.
    int end = 0;
    if (sscanf(line, "%15s %15s %15s %15s %15s%n", tokens[0], tokens[1], tokens[2], tokens[3],
               tokens[4], &end) != LINE_TOKENS)
        return false;
    // Only white space may follow, so a line with a sixth token is refused.
    if (line[end + strspn(line + end, " \t\r\n")] != 0) return false;
    ScoreEntry entry;
    const int difficulty = nameIndex(tokens[0], DIFFICULTY_NAMES, SCORE_DIFFICULTIES);
    const int bosses = nameIndex(tokens[4], BOTH_BOSSES, std::size(BOTH_BOSSES));
    if (difficulty < 0 || bosses < 0 || !readNumber(tokens[1], &entry.score) ||
        !readDate(tokens[2], entry.date) || !readNumber(tokens[3], &entry.longestChain))
        return false;
    entry.bothBosses = bosses;
    // An eleventh line of one difficulty is no table the game wrote.
    if (table->counts[difficulty] == SCORES_KEPT) return false;
    // enterScore would quietly drop the lowest of eleven, which is why the count is tested before
    // it.
    enterScore(table, difficulty, entry);
    return true;
}

bool isHeader(const char* line) {
    const size_t length = strlen(string_header);
    // The newline is part of the match, so a header followed by anything else, even a carriage
    // return, is refused.
    return !strncmp(line, string_header, length) && !strcmp(line + length, "\n");
}

// The number of the first line that does not read, or 0.
int readTable(FILE* file, ScoreTable* table) {
    char line[LINE_MAX_CHARS];
    int number = 1;
    if (!fgets(line, sizeof line, file) || !isHeader(line)) return number;
    while (fgets(line, sizeof line, file)) {
        number += 1;
        // A piece without a newline is either the file's last line, which is accepted, or a line
        // cut at the buffer's 79 characters, which is not.
        const bool whole = strchr(line, '\n') || feof(file);
        if (!whole || !readLine(line, table)) return number;
    }
    // A read error ends the loop as well, so loadScores checks ferror before it relies on this 0.
    return 0;
}

// Under the first name of Velmora.scores.damaged, Velmora.scores.damaged.2, ... that is free.
bool setAside(std::string* name) {
    for (int i = 1; i <= SET_ASIDE_TRIES; ++i) {
        *name = string_Velmora_scores_damaged;
        if (i > 1) *name += "." + std::to_string(i);
        struct stat status;
        // lstat rather than stat, so a symbolic link counts as taking the name even when it points
        // nowhere.
        if (lstat(name->c_str(), &status) == 0) continue;
        // Any other error leaves open whether the name is free, so the search ends. damaged prints
        // errno, which is why it is also set by hand when all the names are taken.
        if (errno != ENOENT) return false;
        return rename(string_Velmora_scores, name->c_str()) == 0;
    }
    errno = EEXIST;
    return false;
}

// Some lines may have been entered already, so the table is emptied. The false keeps keepScore
// from writing over a file whose scores could not be read this time.
bool unreadable(ScoreTable* table, int error) {
    *table = ScoreTable();
    printf("%s cannot be read: %s; the scores are not kept\n", string_Velmora_scores,
           strerror(error));
    return false;
}

// Once the file has been moved its name is free, and true lets the caller write a new table there.
// If the move fails, false keeps the old file from being overwritten.
bool damaged(ScoreTable* table, int line) {
    *table = ScoreTable();
    std::string name;
    if (!setAside(&name)) {
        printf("%s does not read (line %d) and cannot be set aside: %s; the scores are not kept\n",
               string_Velmora_scores, line, strerror(errno));
        return false;
    }
    printf("%s does not read (line %d): set aside as %s, a new table starts\n",
           string_Velmora_scores, line, name.c_str());
    return true;
}

// Gives writeScores the untyped signature that replaceWholeFile calls.
void writeTable(FILE* file, const void* table) {
    writeScores(file, *static_cast<const ScoreTable*>(table));
}

// 1472680 as "1,472,680".

// 1st, 2nd, 3rd, 4th, ... 10th.
std::string ordinal(int n) {
    const char* suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

void printTable(FILE* out, const ScoreTable& table, int difficulty) {
    if (table.counts[difficulty] == 0) {
        fprintf(out, "%s: none yet\n", DIFFICULTY_NAMES[difficulty]);
        return;
    }
    // These widths must match those of the rows below. 13 characters hold the largest int,
    // 2,147,483,647.
    fprintf(out, "%s:\n  %5s  %13s  %-10s  %5s  %s\n", DIFFICULTY_NAMES[difficulty], "Place",
            "Score", "Date", "Chain", "Both bosses");
    for (int i = 0; i < table.counts[difficulty]; ++i) {
        const ScoreEntry& entry = table.entries[difficulty][i];
        fprintf(out, "  %5d  %13s  %-10s  %5d  %s\n", i + 1, withCommas(entry.score).c_str(),
                entry.date, entry.longestChain, BOTH_BOSSES[entry.bothBosses]);
    }
}

}  // namespace

// Splits off the last three digits and calls itself for the rest: 1472680 gives 1472 and ",680",
// then 1472 gives 1 and ",472". %03d keeps the zeros within a group, so 1005 becomes "1,005".
std::string withCommas(int n) {
    if (n < GROUP) return std::to_string(n);
    char group[16];
    snprintf(group, sizeof group, ",%03d", n % GROUP);
    return withCommas(n / GROUP) + group;
}

// difficulty must be from 0 to SCORE_DIFFICULTIES - 1, as it is not checked here.
const char* difficultyName(int difficulty) {
    return DIFFICULTY_NAMES[difficulty];
}

bool loadScores(ScoreTable* table) {
    *table = ScoreTable();
    removeStaleNewFiles(string_Velmora_scores);
    const RegularFile opened = openRegularFile(string_Velmora_scores);
    if (opened.notRegular) {
        printf("%s is not a regular file, the scores are not kept\n", string_Velmora_scores);
        return false;
    }
    // A missing file is no failure: the answer is true, with an empty table.
    if (opened.fd < 0) return opened.error == ENOENT || unreadable(table, opened.error);
    FILE* file = fdopen(opened.fd, "r");
    if (!file) {
        // Saved first, because close may change errno.
        const int error = errno;
        close(opened.fd);
        return unreadable(table, error);
    }
    const int bad = readTable(file, table);
    // Taken before fclose ends the stream, and judged before bad: a read error can also make a
    // line look wrong, and must not get the file set aside as damaged.
    const int error = ferror(file) ? streamError() : 0;
    fclose(file);
    if (error) return unreadable(table, error);
    return bad ? damaged(table, bad) : true;
}

int enterScore(ScoreTable* table, int difficulty, const ScoreEntry& entry) {
    ScoreEntry* entries = table->entries[difficulty];
    int& count = table->counts[difficulty];
    int place = 0;
    while (place < count && entries[place].score >= entry.score) place += 1;
    // Reached only in a full table where the entry beats none; a shorter table takes it at its
    // end.
    if (place == SCORES_KEPT) return -1;
    // The entries that slide down one place. With 3 kept and place 1, 2 move; with all 10 kept and
    // place 4, 5 move and the tenth is overwritten.
    const int moved = (count < SCORES_KEPT ? count : SCORES_KEPT - 1) - place;
    memmove(entries + place + 1, entries + place, moved * sizeof(ScoreEntry));
    entries[place] = entry;
    if (count < SCORES_KEPT) count += 1;
    return place;
}

// The line format must stay in step with readLine. Ties read back in the order written, since
// enterScore puts the later one below.
void writeScores(FILE* file, const ScoreTable& table) {
    fprintf(file, "%s\n", string_header);
    for (int difficulty = 0; difficulty < SCORE_DIFFICULTIES; ++difficulty)
        for (int i = 0; i < table.counts[difficulty]; ++i) {
            const ScoreEntry& entry = table.entries[difficulty][i];
            fprintf(file, "%s %d %s %d %s\n", DIFFICULTY_NAMES[difficulty], entry.score, entry.date,
                    entry.longestChain, BOTH_BOSSES[entry.bothBosses]);
        }
}

void keepScore(int difficulty, const ScoreEntry& entry) {
    // Checked first, because difficulty indexes both the table and the names.
    if (difficulty < 0 || difficulty >= SCORE_DIFFICULTIES) return;
    ScoreTable table;
    const bool kept = loadScores(&table);
    // Done even when loading failed, but place then counts for nothing and the standing stays "not
    // kept".
    const int place = enterScore(&table, difficulty, entry);
    std::string standing = "not kept";
    if (kept)
        standing = place < 0 ? "not among the " + std::to_string(SCORES_KEPT) + " best"
                             : ordinal(place + 1) + " best";
    printf("Game over on %s: %s, %s\n", DIFFICULTY_NAMES[difficulty],
           withCommas(entry.score).c_str(), standing.c_str());
    if (!kept || place < 0) return;
    const char* why = replaceWholeFile(string_Velmora_scores, writeTable, &table);
    if (why) printf("The score was not kept in %s: %s\n", string_Velmora_scores, why);
}

void keepGameScore(int difficulty, int score, const GameTally& tally) {
    ScoreEntry entry;
    entry.score = score;
    entry.longestChain = tally.longestChain;
    entry.bothBosses = tally.bossesDestroyed >= BOSSES;
    const time_t now = time(nullptr);
    struct tm local;
    // strftime returns 0 when the text does not fit. The fallback has a date's shape, so readDate
    // accepts the line later.
    if (!localtime_r(&now, &local) || !strftime(entry.date, sizeof entry.date, "%Y-%m-%d", &local))
        strcpy(entry.date, "0000-00-00");
    keepScore(difficulty, entry);
}

void printScores(FILE* out, const ScoreTable& table) {
    for (int difficulty = 0; difficulty < SCORE_DIFFICULTIES; ++difficulty)
        printTable(out, table, difficulty);
}

// Only raises the value, so the longest chain outlasts a fall in maxChain.
void tallyFrame(GameTally* tally, int maxChain) {
    if (maxChain > tally->longestChain) tally->longestChain = maxChain;
}
