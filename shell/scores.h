#pragma once
#include <cstdio>
#include <string>

// The best scores, ten per difficulty, kept in Velmora.scores in the working directory. Only
// the game itself keeps them: developer runs and the tests play games that are no player's.

extern const char* const string_Velmora_scores;
extern const char* const string_Velmora_scores_damaged;

constexpr int SCORE_DIFFICULTIES = 3;  // Easy, Normal, Hard
constexpr int SCORES_KEPT = 10;
constexpr int DATE_LENGTH = 10;  // YYYY-MM-DD

struct ScoreEntry {
    int score = 0;
    char date[DATE_LENGTH + 1] = {};
    int longestChain = 0;
    bool bothBosses = false;
};

struct ScoreTable {
    ScoreEntry entries[SCORE_DIFFICULTIES][SCORES_KEPT];
    int counts[SCORE_DIFFICULTIES] = {};
};

// What a game in progress has done towards its entry.
struct GameTally {
    int longestChain = 0;  // since the score last started from 0
    int bossesDestroyed = 0;
};

// Set by the game's main: a game's end then enters its score and says so.
extern bool G_keepScores;

// The table in the file; empty when there is none. A file that does not read is set aside under
// another name with a line saying so (and false returned when even that fails: the file is then
// to be left as it is); anything but a regular file in its place is refused with a line.
bool loadScores(ScoreTable* table);

// Enters the entry among the ten of its difficulty, below those it ties with: its place from 0,
// or -1 when it is not among them.
int enterScore(ScoreTable* table, int difficulty, const ScoreEntry& entry);

// The file's lines for the table.
void writeScores(FILE* file, const ScoreTable& table);

// Enters the entry in the file's table, prints where it stands and saves the table. Any failure
// costs a line, never the game.
void keepScore(int difficulty, const ScoreEntry& entry);

// At a game's end, when the scores are kept: the game's entry, dated today.
void keepGameScore(int difficulty, int score, const GameTally& tally);

// The three tables, for velmora --scores.
void printScores(FILE* out, const ScoreTable& table);

// "Easy", "Normal" or "Hard".
const char* difficultyName(int difficulty);
// A score as the tables print it: 1472680 as "1,472,680".
std::string withCommas(int n);

// The tally's share of each frame, after the chain rule.
void tallyFrame(GameTally* tally, int maxChain);
