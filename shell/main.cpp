#include "platform/backend.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    selectBackend(BACKEND_SDL);
    return SDL_main(argc, argv);
}
