# Shared by play.sh, test.sh and the other scripts: installs what is missing, then configures and
# builds.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# What the game's build needs: the compiler, CMake and Ninja, pkg-config with SDL2 and SDL2_mixer,
# and libpng, with which the image and icon generators read and write their PNG files.
PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev libinih-dev)
# GoogleTest, which the suite and the developer tools are built with.
GTEST_PACKAGES=(libgtest-dev libgmock-dev)

install_missing() {
    local missing=() package
    for package in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure DIR [cmake options...]: a new DIR is made for Ninja; one made before keeps the
# generator it was made with, which CMake cannot change in place.
configure() {
    local dir=$1 generator=()
    shift
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$ROOT" -B "$dir" "${generator[@]}" "$@"
}

# configure_lean DIR [cmake options...]: the same, but a new DIR leaves out the suite and the
# developer tools, which need GoogleTest; one made with them (by test.sh) keeps them.
configure_lean() {
    local dir=$1
    shift
    if [ -f "$dir/CMakeCache.txt" ]; then
        configure "$dir" "$@"
    else
        configure "$dir" -DVELMORA_TESTS=OFF "$@"
    fi
}

# build DIR [cmake options...]: everything, the suite and the developer tools with it.
build() {
    local dir=$1
    shift
    install_missing "${GTEST_PACKAGES[@]}"
    configure "$dir" -DVELMORA_TESTS=ON "$@"
    cmake --build "$dir" -j"$(nproc)"
}
