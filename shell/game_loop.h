#pragma once

// One game, from the first frame of chapter 1 to the end-of-game marker, a refused continue
// or the quit key.
void playGame();

// Called by the audio library when any channel finishes: the end of the alarm starts the fight.
void bossIntroDone(int channel);
