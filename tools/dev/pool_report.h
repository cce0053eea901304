#pragma once

// `--pool-report`: once the run is over, however it ends, prints one line per fixed pool,
// "pool: NAME N", N being the requests the pool could not take over the whole run.
void installPoolReport();
