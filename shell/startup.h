#pragma once

// The whole program: start-up, title screen, menus, games and shutdown. Returns the exit status.
int SDL_main(int argc, char** argv);
