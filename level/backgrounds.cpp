#include "level/level.h"

// Drawn right after a frame is shown, so the layers lie under everything of the next frame.
void Level::updateBg() {
    for (BackgroundScroller& layer : bgStack) {
        layer.draw();
        layer.handler(&layer);
    }
}
