#pragma once

// Lets a developer tool follow a game from outside without the loop knowing about it.
struct GameObserver {
    void (*gameStarted)();
    void (*frameEnded)();
    void (*continueShown)();
    void (*gameEnded)(int score);
};

// Null while the game runs for a player.
extern const GameObserver* G_gameObserver;
