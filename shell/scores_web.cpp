#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "shell/scores.h"

namespace {

// The last tables printed for the page, which reads them before it asks again.
char* G_scoresText = nullptr;

}  // namespace

// The page shows the tables as velmora --scores prints them; nothing when they do not read.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_scores_text() {
    free(G_scoresText);
    G_scoresText = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&G_scoresText, &size);
    if (!out) return "";
    ScoreTable table;
    if (loadScores(&table)) printScores(out, table);
    fclose(out);
    return G_scoresText ? G_scoresText : "";
}
