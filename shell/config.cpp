/*
 * Moves seven one-byte settings between their globals, the settings file and the menu, all driven
 * by one table. Each row names its global, its range and its kind, and the kind picks the handlers
 * that read, write and store it. Reading and writing both walk the rows in order, so a row's place
 * is its byte's place in the file. What follows from a setting is derived either right after its
 * byte is read or in a later call of deriveConfigSettings.
 */
#include "shell/config.h"

#include "shell/services/settings.h"

const char* const string_Velmora_config = "Velmora.cfg";

namespace {

constexpr uint8_t ANY_BYTE = 0xFF;
constexpr uint8_t FLAG_ON = 1;

constexpr const char* string_difficulties[] = {"Easy\n", "Normal\n", "Hard\n"};
constexpr const char* string_bools[] = {"no\n", "yes\n"};
constexpr const char* string_keys[] = {"Fire\n", "Switch polarity\n", "Release power\n",
                                       "Pause the game\n"};

// The value is a void pointer, so the row's kind alone decides which of these three casts is
// right; each belongs to the handlers of its own kind.
uint8_t* keyOf(const ConfigSetting& setting) {
    return static_cast<uint8_t*>(setting.value);
}
int* choiceOf(const ConfigSetting& setting) {
    return static_cast<int*>(setting.value);
}
bool* flagOf(const ConfigSetting& setting) {
    return static_cast<bool*>(setting.value);
}

// A byte past the end of a short file leaves its setting as it was.
bool readByte(FILE* file, uint8_t* out) {
    int c = fgetc(file);
    // c stays an int until here: narrowed to a byte first, EOF could no longer be told from a
    // stored 0xFF.
    if (c == EOF) return false;
    *out = static_cast<uint8_t>(c);
    return true;
}

// Goes through the kind's store handler, so a byte from the file gets the same range handling as a
// default does. At the end of the file nothing is stored.
void readStored(FILE* file, const ConfigSetting& setting) {
    uint8_t byte = 0;
    if (readByte(file, &byte)) storeConfigByte(setting, byte);
}

void readKey(FILE* file, const ConfigSetting& setting) {
    readKeyFromConfig(file, keyOf(setting));
}
void writeKey(FILE* file, const ConfigSetting& setting) {
    writeKeyToConfig(file, keyOf(setting));
}
void storeKey(const ConfigSetting& setting, uint8_t byte) {
    *keyOf(setting) = byte;
}

void writeChoice(FILE* file, const ConfigSetting& setting) {
    fputc(*choiceOf(setting) & ANY_BYTE, file);
}
// The menu shows a choice as an index into its texts.
void storeChoice(const ConfigSetting& setting, uint8_t byte) {
    *choiceOf(setting) = byte <= setting.highest ? byte : setting.byDefault;
}

void writeFlag(FILE* file, const ConfigSetting& setting) {
    fputc(*flagOf(setting) ? FLAG_ON : 0, file);
}
void storeFlag(const ConfigSetting& setting, uint8_t byte) {
    *flagOf(setting) = byte != 0;
}

struct KindHandlers {
    void (*read)(FILE* file, const ConfigSetting& setting);
    void (*write)(FILE* file, const ConfigSetting& setting);
    void (*store)(const ConfigSetting& setting, uint8_t byte);
    char menuLetter;  // the menu item's kind, or none
};

// Indexed by ConfigKind, so the rows must follow the order of that enum.
constexpr KindHandlers configKinds[CONFIG_KIND_COUNT] = {
    {readKey, writeKey, storeKey, '\0'},
    {readStored, writeChoice, storeChoice, 'i'},
    {readStored, writeFlag, storeFlag, 'b'},
};

const KindHandlers& kindOf(const ConfigSetting& setting) {
    return configKinds[setting.kind];
}

void derive(const ConfigSetting& setting, ConfigDerive when) {
    if (setting.derive && setting.deriveWhen == when) setting.derive();
}

}  // namespace

// Rows stand in ConfigByte order, since configInRange uses the index as a file position and the
// loops read and write row by row. Moving a row changes the layout of the file.
constexpr ConfigSetting configSettings[] = {
    {.value = &G_fireKey,
     .kind = CONFIG_KEY,
     .highest = ANY_BYTE,
     .byDefault = DEFAULT_FIRE_KEY,
     .prompt = string_keys[0]},
    {.value = &G_polarityKey,
     .kind = CONFIG_KEY,
     .highest = ANY_BYTE,
     .byDefault = DEFAULT_POLARITY_KEY,
     .prompt = string_keys[1]},
    {.value = &G_fragmentKey,
     .kind = CONFIG_KEY,
     .highest = ANY_BYTE,
     .byDefault = DEFAULT_FRAGMENT_KEY,
     .prompt = string_keys[2]},
    {.value = &G_pauseKey,
     .kind = CONFIG_KEY,
     .highest = ANY_BYTE,
     .byDefault = DEFAULT_PAUSE_KEY,
     .prompt = string_keys[3]},
    {.value = &G_difficulty,
     .kind = CONFIG_CHOICE,
     .highest = DIFFICULTY_HARD,
     .byDefault = DEFAULT_DIFFICULTY,
     .label = "iDifficulty:",
     .choices = string_difficulties,
     .derive = setDifficultyFlags,
     .deriveWhen = DERIVE_AT_PLAY},
    // The menus steer by the direction keys, so they follow the option as soon as it is read.
    {.value = &G_usingArrows,
     .kind = CONFIG_FLAG,
     .highest = FLAG_ON,
     .byDefault = DEFAULT_USING_ARROWS,
     .label = "bUse arrow keys:",
     .choices = string_bools,
     .derive = setDirectionKeys,
     .deriveWhen = DERIVE_ON_READ},
    {.value = &G_displayBg,
     .kind = CONFIG_FLAG,
     .highest = FLAG_ON,
     .byDefault = DEFAULT_DISPLAY_BG},
};

namespace {

// A default the reader would not keep, or a label whose kind letter makes the menu take the
// global for another type, is caught here.
constexpr bool rowsAgree() {
    // The row labelled "iDifficulty:" is a choice, whose menuLetter is 'i', so it passes; a label
    // starting with 'b' there would stop the build. Rows without a label skip the letter test.
    for (const ConfigSetting& setting : configSettings) {
        if (setting.byDefault > setting.highest) return false;
        if (setting.label && setting.label[0] != configKinds[setting.kind].menuLetter) return false;
    }
    return true;
}
static_assert(rowsAgree());

}  // namespace

void writeKeyToConfig(FILE* file, const uint8_t* key) {
    fputc(*key, file);
}

void readKeyFromConfig(FILE* file, uint8_t* key) {
    readByte(file, key);
}

void writeToConfig(FILE* file) {
    for (const ConfigSetting& setting : configSettings) kindOf(setting).write(file, setting);
}

// A short file ends the storing, not the loop: later rows keep their values, and the arrows row
// still derives from what its global already holds.
void readFromConfig(FILE* file) {
    for (const ConfigSetting& setting : configSettings) {
        kindOf(setting).read(file, setting);
        derive(setting, DERIVE_ON_READ);
    }
}

// Needs CONFIG_SIZE bytes. It is stricter than loading: a flag byte of 2 fails here, while
// storeFlag would take it as true.
bool configInRange(const uint8_t* bytes) {
    for (int at = 0; at < CONFIG_SIZE; ++at)
        if (bytes[at] > configSettings[at].highest) return false;
    return true;
}

void storeConfigByte(const ConfigSetting& setting, uint8_t byte) {
    kindOf(setting).store(setting, byte);
}

void resetConfigSetting(const ConfigSetting& setting) {
    storeConfigByte(setting, setting.byDefault);
}

void deriveConfigSettings(ConfigDerive when) {
    for (const ConfigSetting& setting : configSettings) derive(setting, when);
}

// The array needs room for every labelled row. The last field is the number of choices: a flag's
// highest of 1 gives 2, for no and yes.
int configMenuItems(MenuItem* items) {
    int count = 0;
    for (const ConfigSetting& setting : configSettings)
        if (setting.label)
            items[count++] =
                MenuItem{setting.label, setting.value, setting.choices, setting.highest + 1};
    return count;
}

// The direction keys have no rows of their own, so the loop cannot reach them and they are set by
// the call after it.
void setDefaultBindings() {
    for (const ConfigSetting& setting : configSettings)
        if (setting.kind == CONFIG_KEY) resetConfigSetting(setting);
    setDirectionKeysFor(DEFAULT_USING_ARROWS);
}
