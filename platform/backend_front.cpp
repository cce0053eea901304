/*
 * Passes opening, closing, errors, alerts and quitting on to the backend that G_behindFront names,
 * looked up in G_backends anew at each call.
 */
#include "platform/backend_front.h"

BackendId G_behindFront = BACKEND_HEADLESS;

const PlatformBackend& behindFront() {
    return *G_backends[G_behindFront];
}
bool frontOpen() {
    return behindFront().open();
}
void frontClose() {
    behindFront().close();
}
const char* frontError() {
    return behindFront().error();
}
void frontAlert(const char* title, const char* text) {
    behindFront().alert(title, text);
}
void frontQuit() {
    behindFront().quit();
}
