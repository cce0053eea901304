/*
 * Collects sprite requests and draws them in the order they were added when flush runs. An add
 * claims a slot, fills it through activate and commits it, and count grows only at the commit.
 * Positions stay as given until draw subtracts the camera offset chosen by the request's mode.
 * After emptying the queue, flush lets the current travel function move the camera, so queued
 * sprites are drawn with the camera as it stood before that step.
 */
#include "level/drawing_candidates.h"

#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/rotated_sprite.h"
#include "platform/screen.h"

namespace {

constexpr int CAMERA_TRAVELLING = 1;
constexpr int CAMERA_WAVE = 2;

// A request past the last slot goes through here and is drawn at once, so the sprite is still
// seen (under the queued ones) and nothing is written outside the queue.
DrawingCandidate G_overflowSlot;

DrawingCandidate& claimSlot(DrawingCandidates& queue) {
    return queue.count < DRAW_QUEUE_SLOTS ? queue.candidates[queue.count] : G_overflowSlot;
}

void commitSlot(DrawingCandidates& queue, DrawingCandidate& slot) {
    if (&slot != &G_overflowSlot) {
        ++queue.count;
        return;
    }
    ++G_drawQueueOverflows;
    slot.draw();
    slot.deactivate();
}

// Reads the camera through the global DC, not through the queue being flushed, so DC must be set
// before a sprite in mode 1 or 2 is drawn. Any other mode gives 0 and leaves the position
// unshifted.
int offsetX(int mode) {
    if (mode == CAMERA_TRAVELLING) return DC->camera.x1;
    if (mode == CAMERA_WAVE) return DC->camera.x2;
    return 0;
}

int offsetY(int mode) {
    if (mode == CAMERA_TRAVELLING) return DC->camera.y1;
    if (mode == CAMERA_WAVE) return DC->camera.y2;
    return 0;
}

}  // namespace

int G_drawQueueOverflows = 0;

DrawingCandidates* DC = nullptr;
int G_minX = 0;
int G_maxX = SCREEN_W;

void DrawingCandidate::activate(Image img, const Rect* rect, bool flash, int cameraMode) {
    image = img;
    // Here rect marks the middle of the sprite, and half the size is taken off: a 32-pixel-wide
    // image at x 100 gets pos.x 84.
    pos.x = rect->x - (imageWidth(img) >> 1);
    pos.y = rect->y - (imageHeight(img) >> 1);
    this->cameraMode = cameraMode;
    this->flash = flash;
    rotated = false;
    active = true;
}

void DrawingCandidate::activate(Image img, const Rect* rect, const Rect* centre, int angle,
                                bool flash, int cameraMode) {
    image = img;
    this->angle = angle;
    pos.x = rect->x;
    pos.y = rect->y;
    defaultCentre = centre == nullptr;
    if (centre) {
        this->centre.x = centre->x;
        this->centre.y = centre->y;
    }
    this->cameraMode = cameraMode;
    this->flash = flash;
    rotated = true;
    active = true;
}

void DrawingCandidate::draw() {
    if (!active) return;
    // Overwrites pos with the screen position, so drawing the same request twice would subtract
    // the camera twice; callers deactivate the slot right after drawing.
    pos.x = iToScreenX(pos.x, cameraMode);
    pos.y = iToScreenY(pos.y, cameraMode);
    if (rotated)
        drawSpriteRotated(image, &pos, defaultCentre ? nullptr : &centre, angle, flash,
                          COLOUR_WHITE);
    else
        drawSprite(image, pos.x, pos.y, flash, COLOUR_WHITE);
}

DrawingCandidates::DrawingCandidates() {
    reset();
}

void DrawingCandidates::reset() {
    camera = Camera{0, 0, 0, 0};
    count = 0;
    travel = camTrav[0];
}

void DrawingCandidates::add(Image img, const Rect* rect, bool flash, int cameraMode) {
    DrawingCandidate& slot = claimSlot(*this);
    slot.activate(img, rect, flash, cameraMode);
    commitSlot(*this, slot);
}

void DrawingCandidates::add(Image img, const Rect* rect, const Rect* centre, int angle, bool flash,
                            int cameraMode) {
    DrawingCandidate& slot = claimSlot(*this);
    slot.activate(img, rect, centre, angle, flash, cameraMode);
    commitSlot(*this, slot);
}

void DrawingCandidates::flush() {
    for (int i = 0; i < count; ++i) {
        candidates[i].draw();
        candidates[i].deactivate();
    }
    count = 0;
    travel(&camera);
}

void DrawingCandidates::loadCameraPath(int index) {
    travel = camTrav[index];
}

int iToScreenX(int v, int mode) {
    return v - offsetX(mode);
}

// A falling y1 moves sprites down the screen: v 100 with y1 at -20 gives 120.
int iToScreenY(int v, int mode) {
    return v - offsetY(mode);
}

Fixed fToScreenX(Fixed v, int mode) {
    return v - toFixed(offsetX(mode));
}

Fixed fToScreenY(Fixed v, int mode) {
    return v - toFixed(offsetY(mode));
}
