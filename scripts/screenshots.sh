#!/usr/bin/env bash
# Renders every page of the gallery (the program's controls and windows with sample content)
# under Xvfb into build/screenshots/ as PNG files, one per page. Pass page names to render only
# those; `build/bin/pellidor_gallery --list` lists them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh

jobs=${PELLIDOR_JOBS:-3}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$jobs" --target pellidor_gallery pellidor_resources

out=build/screenshots
rm -rf "$out"
mkdir -p "$out"

# A real X server, as a student's desktop: fonts, styles and window sizes as they are shown.
export QT_QPA_PLATFORM=xcb
# Web views run as root only without Chromium's sandbox; the program itself never sets this.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
xvfb-run -a -s "-screen 0 1600x1200x24" build/bin/pellidor_gallery --screenshots "$out" "$@"
echo "Screenshots in $out/"
