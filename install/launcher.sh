#!/bin/sh
# Installed as `velmora`: starts the game from the player's own directory, where it keeps
# Velmora.cfg, whatever directory it is started from. The game reads its sounds from sfx/ under
# the directory it runs in, so that directory holds a link to the installed ones.
set -e
game_dir=$(cd "$(dirname "$(readlink -f "$0")")/../lib/velmora" && pwd)
user_dir=${XDG_DATA_HOME:-$HOME/.local/share}/velmora
mkdir -p "$user_dir"
# A link left by an installation elsewhere is pointed here; a real directory is the player's.
if [ -L "$user_dir/sfx" ] || [ ! -e "$user_dir/sfx" ]; then
    ln -sfn "$game_dir/sfx" "$user_dir/sfx"
fi
cd "$user_dir"
exec "$game_dir/velmora"
