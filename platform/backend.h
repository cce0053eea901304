#pragma once
#include <cstdint>

#include "platform/types.h"

// Where a playback stands, for the display to show beside the game's picture: the frame shown
// of all the replay holds, the speed (1, 2, 4, or 0 for as fast as it goes) and whether paused.
struct PlaybackProgress {
    uint32_t frame = 0;
    uint32_t frames = 0;
    uint32_t speed = 1;
    bool paused = false;
};

// The one seam between the game and the machine. The game runs on SDL; tests and tools run
// the very same code on the headless table, whose clock and keyboard are virtual.
struct PlatformBackend {
    bool (*open)();  // window, renderer and texture; false when any is missing
    void (*close)();
    void (*present)(const uint16_t* frame);  // the 320x240 buffer, shown at 2x
    uint32_t (*pump)();  // reads the events; returns the requests among them, PumpRequest bits
    const uint8_t* (*keyboard)();  // KEY_COUNT bytes, nonzero while held
    uint32_t (*ticks)();
    void (*delay)(uint32_t ms);
    const char* (*error)();
    void (*alert)(const char* title, const char* text);
    void (*quit)();
    // Shows a playback's progress outside the game's picture; null where there is nowhere to.
    void (*progress)(const PlaybackProgress& progress) = nullptr;
};

// Quit: the window's close, SIGINT, SIGTERM or SIGHUP. Blur: the window lost the keyboard. Redraw:
// the window lost its picture (it was covered, for instance) and needs the frame again.
enum PumpRequest : uint32_t { REQUEST_QUIT = 1, REQUEST_BLUR = 2, REQUEST_REDRAW = 4 };

// The recorder and the playback stand between the game and a window or the headless backend
// (platform/recorder.h, platform/playback.h). The web backend is the page's canvas in a browser.
enum BackendId {
    BACKEND_SDL,
    BACKEND_HEADLESS,
    BACKEND_RECORD,
    BACKEND_REPLAY,
    BACKEND_WEB,
    BACKEND_COUNT
};

// A build has one real window, and the other's entry in the tables is null: the browser has no
// SDL, and the desktop no page.
#ifdef __EMSCRIPTEN__
constexpr BackendId WINDOW_BACKEND = BACKEND_WEB;
// What the page asks the game to do: play, or watch or record a replay in the file it names.
enum WebRunKind { WEB_PLAY, WEB_WATCH, WEB_RECORD };
struct WebRun {
    WebRunKind kind = WEB_PLAY;
    const char* path = nullptr;  // the replay's, valid until the next run is asked for
};
// The page answers at once for the first run; once one has ended, it offers to play again or to
// watch a replay, and this sleeps until the player chooses.
WebRun webAwaitRun();
#else
constexpr BackendId WINDOW_BACKEND = BACKEND_SDL;
#endif

extern const PlatformBackend G_sdlBackend;
extern const PlatformBackend G_headlessBackend;
extern const PlatformBackend G_recordBackend;
extern const PlatformBackend G_replayBackend;
extern const PlatformBackend G_webBackend;
extern const PlatformBackend* const G_backends[BACKEND_COUNT];
extern int G_backendId;

inline const PlatformBackend& backend() {
    return *G_backends[G_backendId];
}
inline void selectBackend(BackendId id) {
    G_backendId = id;
}

constexpr int DEFAULT_SCALE = 2;
constexpr int MAX_SCALE = 8;

// What the player asked of the window (on the command line, or as last left); as it starts, the
// designed window.
struct WindowRequest {
    int scale = DEFAULT_SCALE;  // the window is this many times the frame
    bool fullscreen = false;    // the desktop instead, at the largest whole scale that fits
    Image icon = nullptr;       // the window's icon, if any
    // F11 toggles fullscreen, unless keyTaken says the game has the key for its own (a binding);
    // fullscreenToggled is told after each toggle. Either may be null.
    bool (*keyTaken)(uint8_t scancode) = nullptr;
    void (*fullscreenToggled)() = nullptr;
    // A playback's progress strip below the picture, which makes the window that much taller.
    bool progressStrip = false;
};
extern WindowRequest G_window;

// The largest whole factor at which the frame fits into width x height; at least 1.
int fittingScale(int width, int height);
// Enlarges the 320x240 frame by a whole factor, each pixel a square of factor x factor, into a
// target whose rows are pitch bytes apart.
void scaleFrame(const uint16_t* frame, void* target, int pitch, int factor);

// Doubles every pixel of the 320x240 frame into a 640x480 target whose rows are pitch bytes
// apart.
void scaleFrame2x(const uint16_t* frame, void* target, int pitch);
