#pragma once

// Follows every game of a headless run: `--trace` prints "trace: F ..." lines (F the number of
// frames presented so far), `--exit-after-game` ends the run with status 0 once the first game
// has ended.
void installGameTrace(bool trace, bool exitAfterGame);

// After a frame that left the phase lastPhase: whether it ended a fight by damage, entering the
// boss explosion with time left on the fight clock (a clock run out leaves none).
bool bossFellToDamage(int lastPhase);
