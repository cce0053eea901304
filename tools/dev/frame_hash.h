#pragma once
// The tools and their tests know the frame hash by this name; the game itself, which writes it
// into its replays, keeps it in platform/.
#include "platform/frame_hash.h"
