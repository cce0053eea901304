#pragma once
#include <cstdint>
#include <cstdio>

#include "shell/menu.h"

extern const char* const string_Velmora_config;

// The bytes of Velmora.cfg, in file order.
enum ConfigByte {
    CONFIG_FIRE_KEY,
    CONFIG_POLARITY_KEY,
    CONFIG_FRAGMENT_KEY,
    CONFIG_PAUSE_KEY,
    CONFIG_DIFFICULTY,
    CONFIG_ARROWS,
    CONFIG_DISPLAY,
    CONFIG_SIZE
};

// How a byte is kept in its global: a key's scancode (uint8_t), one of the menu's choices (int)
// or a flag (bool).
enum ConfigKind : uint8_t { CONFIG_KEY, CONFIG_CHOICE, CONFIG_FLAG, CONFIG_KIND_COUNT };

// When what a setting derives follows it: as soon as it is read, for what the menus already go by,
// or only when a game starts.
enum ConfigDerive : uint8_t { DERIVE_AT_PLAY, DERIVE_ON_READ };

// One byte of the file and all the game knows of it.
struct ConfigSetting {
    void* value = nullptr;  // its global, of its kind's type
    ConfigKind kind = CONFIG_KEY;
    uint8_t highest = 0;  // the highest byte in range
    uint8_t byDefault = 0;
    const char* label = nullptr;           // its menu label, kind letter first, or null: no item
    const char* const* choices = nullptr;  // the menu's texts, one per byte in range
    const char* prompt = nullptr;          // its prompt in the key-binding procedure, or null
    void (*derive)() = nullptr;            // sets what follows from it, or null
    ConfigDerive deriveWhen = DERIVE_AT_PLAY;
};

extern const ConfigSetting configSettings[CONFIG_SIZE];

void writeKeyToConfig(FILE* file, const uint8_t* key);
void readKeyFromConfig(FILE* file, uint8_t* key);
void writeToConfig(FILE* file);
void readFromConfig(FILE* file);
// Whether the seven bytes are settings writeToConfig can write: a difficulty the menu names and
// flags of 0 or 1.
bool configInRange(const uint8_t* bytes);

// The setting as though the file held byte.
void storeConfigByte(const ConfigSetting& setting, uint8_t byte);
void resetConfigSetting(const ConfigSetting& setting);
// What the settings derive at that moment.
void deriveConfigSettings(ConfigDerive when);
// The menu's items for the settings that have a label, in file order; returns how many.
int configMenuItems(MenuItem* items);
// The eight bindings of a first run: the key rows' defaults, I, O, P, M, and W, A, S, D.
void setDefaultBindings();
