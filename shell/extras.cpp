#include "shell/extras.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/mixer_volumes.h"
#include "platform/regular_file.h"
#include "shell/services/input.h"

// Read with inih rather than toml++: a line-oriented "key = value" format with comments lets a
// save rewrite one line and leave the others as the player wrote them, inih reads on past a bad
// line where a TOML parser refuses the whole file for one slip, and it is a small C library.
#include <ini.h>

const char* const string_Velmora_extras = "Velmora.ini";

constexpr ExtraSetting extraSettings[] = {
    {"volume", EXTRA_NUMBER, 0, 100, 0},
    {"music-volume", EXTRA_NUMBER, 0, 100, 0},
    {"fullscreen", EXTRA_YES_NO, 0, 1, 0},
    {"scale", EXTRA_NUMBER, 1, 8, 2},
};
static_assert(sizeof extraSettings / sizeof extraSettings[0] == EXTRA_COUNT);

int G_extras[EXTRA_COUNT];

namespace {

const char* const YES_NO[] = {"no", "yes"};
constexpr size_t READ_SIZE = 4096;

// The file as the parser sees it, a line at a time: inih gives its handler no line numbers, so
// the reader counts them, and it keeps from inih the lines it would misread or only reject.
struct ExtrasText {
    const std::string* text = nullptr;
    size_t at = 0;
    int line = 0;
    bool quiet = false;            // only finding where each key is, for a save
    int lineOf[EXTRA_COUNT] = {};  // the last line of each key, 0 where it has none
};

void complain(const ExtrasText& in, const char* what) {
    if (!in.quiet) printf("%s:%d: %s\n", string_Velmora_extras, in.line, what);
}

// inih skips these: blank lines and comments.
bool isComment(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r\n");
    return first == std::string::npos || line[first] == ';' || line[first] == '#';
}

// What is wrong with a line inih must not see, or nullptr.
const char* refusal(const std::string& line, size_t longest) {
    if (line.find_last_not_of("\r\n") + 1 > longest) return "the line is too long: ignored";
    if (isComment(line)) return nullptr;
    if (line[line.find_first_not_of(" \t")] == '[') return "there are no sections: ignored";
    if (line.find_first_of("=:") == std::string::npos) return "not a \"key = value\" line: ignored";
    return nullptr;
}

// Where the line that starts at at ends: past its newline, or at the end of the text.
size_t lineEnd(const std::string& text, size_t at) {
    const size_t newline = text.find('\n', at);
    return newline == std::string::npos ? text.size() : newline + 1;
}

// inih's reader: one line of the text each call, with its newline, as fgets would give it.
char* nextLine(char* out, int size, void* stream) {
    ExtrasText& in = *static_cast<ExtrasText*>(stream);
    const std::string& text = *in.text;
    if (in.at >= text.size()) return nullptr;
    const size_t end = lineEnd(text, in.at);
    const std::string line = text.substr(in.at, end - in.at);
    in.at = end;
    in.line += 1;
    // inih keeps three bytes of its buffer for "\r\n" and the terminator.
    const char* why = refusal(line, static_cast<size_t>(size) - 3);
    if (why) complain(in, why);
    snprintf(out, size, "%s", why ? "\n" : line.c_str());
    return out;
}

int findKey(const char* name) {
    for (int id = 0; id < EXTRA_COUNT; ++id)
        if (!strcmp(extraSettings[id].key, name)) return id;
    return -1;
}

bool parseYesNo(const char* value, int* out) {
    for (int flag = 0; flag < 2; ++flag) {
        if (strcmp(value, YES_NO[flag])) continue;
        *out = flag;
        return true;
    }
    return false;
}

bool parseValue(const ExtraSetting& setting, const char* value, int* out) {
    if (setting.kind == EXTRA_YES_NO) return parseYesNo(value, out);
    const char* end = value + strlen(value);
    const auto [stop, error] = std::from_chars(value, end, *out);
    return error == std::errc() && stop == end && *out >= setting.lowest && *out <= setting.highest;
}

void reportBadValue(const ExtrasText& in, const ExtraSetting& setting) {
    char what[128];
    if (setting.kind == EXTRA_YES_NO)
        snprintf(what, sizeof what, "\"%s\" must be yes or no: keeping %s", setting.key,
                 YES_NO[setting.byDefault]);
    else
        snprintf(what, sizeof what, "\"%s\" must be a number from %d to %d: keeping %d",
                 setting.key, setting.lowest, setting.highest, setting.byDefault);
    complain(in, what);
}

int onKey(void* user, const char*, const char* name, const char* value) {
    ExtrasText& in = *static_cast<ExtrasText*>(user);
    const int id = findKey(name);
    if (id < 0) {
        const std::string what = std::string("unknown key \"") + name + "\": ignored";
        complain(in, what.c_str());
        return 1;
    }
    in.lineOf[id] = in.line;
    const ExtraSetting& setting = extraSettings[id];
    int parsed = setting.byDefault;
    if (!parseValue(setting, value, &parsed)) {
        reportBadValue(in, setting);
        parsed = setting.byDefault;
    }
    if (!in.quiet) G_extras[id] = parsed;
    return 1;
}

void parse(ExtrasText* in) {
    // A line that begins with a space is a line of its own, not more of the value above.
    ini_allow_multiline = false;
    ini_parse_stream(nextLine, in, onKey, in);
}

// The whole file into text; a missing file reads as empty. Returns why it cannot be read, or
// nullptr.
const char* readText(std::string* text) {
    const RegularFile opened = openRegularFile(string_Velmora_extras);
    if (opened.notRegular) return "not a regular file";
    if (opened.fd < 0) return opened.error == ENOENT ? nullptr : strerror(opened.error);
    char chunk[READ_SIZE];
    ssize_t got = 0;
    while ((got = read(opened.fd, chunk, sizeof chunk)) > 0) text->append(chunk, got);
    const int error = got < 0 ? errno : 0;
    close(opened.fd);
    return error ? strerror(error) : nullptr;
}

// The file as it was, with one key's line replaced or, where it has none, added at the end.
struct Rewrite {
    const std::string* text;
    int line;  // 0: append
    std::string replacement;
};

void writeRewrite(FILE* file, const void* context) {
    const Rewrite& change = *static_cast<const Rewrite*>(context);
    const std::string& text = *change.text;
    size_t at = 0;
    for (int line = 1; at < text.size(); ++line) {
        const size_t end = lineEnd(text, at);
        if (line == change.line)
            fputs(change.replacement.c_str(), file);
        else
            fwrite(text.data() + at, 1, end - at, file);
        at = end;
    }
    if (change.line) return;
    if (!text.empty() && text.back() != '\n') fputc('\n', file);
    fputs(change.replacement.c_str(), file);
}

std::string lineFor(ExtraId id, int value) {
    const ExtraSetting& setting = extraSettings[id];
    const std::string shown =
        setting.kind == EXTRA_YES_NO ? YES_NO[value != 0] : std::to_string(value);
    return std::string(setting.key) + " = " + shown + "\n";
}

void saveFullscreen() {
    saveExtra(EXTRA_FULLSCREEN, G_window.fullscreen);
}

}  // namespace

void chooseWindowFromExtras(const Options& options) {
    const bool asked = options.fullscreen || options.scaleGiven;
    G_window.scale = options.scaleGiven ? options.scale : G_extras[EXTRA_SCALE];
    G_window.fullscreen = asked ? options.fullscreen : G_extras[EXTRA_FULLSCREEN] != 0;
    G_window.keyTaken = isBoundKey;  // a key the player bound is the action's, F11 too
    G_window.fullscreenToggled = saveFullscreen;
}

void chooseSoundFromExtras(const Options& options) {
    setPlayerVolumes(options.volumeGiven ? options.volume : G_extras[EXTRA_VOLUME],
                     options.musicVolumeGiven ? options.musicVolume : G_extras[EXTRA_MUSIC_VOLUME]);
}

void readExtrasFile() {
    for (int id = 0; id < EXTRA_COUNT; ++id) G_extras[id] = extraSettings[id].byDefault;
    removeStaleNewFiles(string_Velmora_extras);
    std::string text;
    const char* why = readText(&text);
    if (why) {
        printf("%s cannot be read (%s): using the defaults\n", string_Velmora_extras, why);
        return;
    }
    ExtrasText in;
    in.text = &text;
    parse(&in);
}

// A file that cannot be read is not saved over: its lines would be lost.
void saveExtra(ExtraId id, int value) {
    G_extras[id] = value;
    std::string text;
    const char* why = readText(&text);
    ExtrasText in;
    in.text = &text;
    in.quiet = true;
    if (!why) parse(&in);
    const Rewrite change = {&text, in.lineOf[id], lineFor(id, value)};
    if (!why) why = replaceWholeFile(string_Velmora_extras, writeRewrite, &change);
    if (why)
        printf("The extension settings were not saved in %s: %s\n", string_Velmora_extras, why);
}
