#pragma once

class SoundHandle;
class Player;
class BulletArray;

// The state of the game in progress, as static members.
class Level {
public:
    static Player* p;
    static BulletArray* bArray;
    // One sound player serves the whole run: the title screen and the menus play through it
    // between games too.
    static SoundHandle* soundSystem;

    static void init(int chapter);
    static void deinit();
};
