#!/usr/bin/env bash
# Renders every page of the gallery (the program's controls and windows with sample content)
# under Xvfb into build/screenshots/ as PNG files, one per page. Pass page names to render only
# those; `build/bin/pellidor_gallery --list` lists them.
#
# --font <font> renders the pages in that interface font, as a student's desktop sets it, into
# build/screenshots/<font>/ instead; give it more than once to have the renderings side by side:
#
#   scripts/screenshots.sh --font 13px --font 11pt --font 12pt test-window review-typed
#
# A font is a size in pixels or points, optionally after a family ("DejaVu Sans 12pt"; DejaVu
# Sans when none is given), at 96 dots per inch.
set -euo pipefail
cd "$(dirname "$0")/.."

fonts=()
while [ $# -gt 0 ] && [ "$1" = "--font" ]; do
    if [ $# -lt 2 ]; then
        echo "--font needs a font, such as 11pt" >&2
        exit 2
    fi
    fonts+=("$2")
    shift 2
done

scripts/setup-debian.sh

jobs=${PELLIDOR_JOBS:-3}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$jobs" --target pellidor_gallery pellidor_resources

# A real X server, as a student's desktop: fonts, styles and window sizes as they are shown.
export QT_QPA_PLATFORM=xcb
# Points become pixels at 96 dots per inch, whatever the X server says.
export QT_FONT_DPI=96
# Web views run as root only without Chromium's sandbox; the program itself never sets this.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

render() {
    local out=$1
    shift
    rm -rf "$out"
    mkdir -p "$out"
    xvfb-run -a -s "-screen 0 1600x1200x24" build/bin/pellidor_gallery "$@"
    echo "Screenshots in $out/"
}

if [ ${#fonts[@]} -eq 0 ]; then
    render build/screenshots --screenshots build/screenshots "$@"
else
    for font in "${fonts[@]}"; do
        out="build/screenshots/${font// /-}"
        render "$out" --font "$font" --screenshots "$out" "$@"
    done
fi
