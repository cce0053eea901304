#!/usr/bin/env bash
# Builds the Debian package with Debian's own tools (dpkg-buildpackage and debhelper, from
# debian/) and prints the path of the .deb as its last line. The sources are copied first, so the
# build leaves the work tree as it was; dpkg-buildpackage's output goes to build.log beside the
# package. The package's build runs the headless suite, unless DEB_BUILD_OPTIONS holds nocheck.
#
# usage: scripts/package.sh [OUTPUT_DIR]   (build-deb/ in the work tree by default)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
JOBS=8

# The packaging tools, and what the package's own test run checks the desktop files with.
install_missing build-essential debhelper appstream desktop-file-utils man-db
OUT=$(mkdir -p "${1:-$ROOT/build-deb}" && cd "${1:-$ROOT/build-deb}" && pwd)
VERSION=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)
ARCH=$(dpkg-architecture -q DEB_HOST_ARCH)
SOURCE="$OUT/velmora-$VERSION"
DEB="$OUT/velmora_${VERSION}_$ARCH.deb"

# What git knows of, committed or not, as it stands in the work tree.
rm -rf "$SOURCE" "$DEB"
mkdir "$SOURCE"
(cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$SOURCE")

echo "Building $DEB (log in $OUT/build.log)" >&2
if ! (cd "$SOURCE" && dpkg-buildpackage -b -us -uc -j"$JOBS") >"$OUT/build.log" 2>&1; then
    tail -n 40 "$OUT/build.log" >&2
    echo "dpkg-buildpackage failed; the whole log is $OUT/build.log" >&2
    exit 1
fi
rm -rf "$SOURCE"
echo "$DEB"
