#!/usr/bin/env bash
# Renders every page of the gallery (the program's controls and windows with sample content)
# under Xvfb into build/screenshots/ as PNG files, one per page. Pass page names to render only
# those; `build/bin/pellidor_gallery --list` lists them.
#
# The pages can be rendered as a student's desktop shows them, into build/screenshots/<setting>/:
#
#   --font <font>       the interface font: a size in pixels or points, optionally after a family
#                       ("13px", "11pt", "Noto Sans 14pt"; DejaVu Sans when none is given), at 96
#                       dots per inch; give it more than once to have the renderings side by side
#   --palette <name>    the desktop's palette: dark or contrast (high contrast); light by default
#   --scale <scale>     the screen's scale, 1 to 2 (1.5 renders every logical pixel as 1.5)
#
#   scripts/screenshots.sh --font 13px --font 11pt --font 12pt test-window review-typed
#   scripts/screenshots.sh --font "Noto Sans 14pt" --palette dark --scale 1.5 test-every-type
set -euo pipefail
cd "$(dirname "$0")/.."

fonts=()
palette=""
scale=""
while [ $# -gt 0 ]; do
    case "$1" in
    --font | --palette | --scale)
        if [ $# -lt 2 ]; then
            echo "$1 needs a value (--font 11pt, --palette dark, --scale 1.5)" >&2
            exit 2
        fi
        case "$1" in
        --font) fonts+=("$2") ;;
        --palette) palette=$2 ;;
        --scale) scale=$2 ;;
        esac
        shift 2
        ;;
    *) break ;;
    esac
done
case "$palette" in
"" | light | dark | contrast) ;;
*)
    echo "No palette named $palette (light, dark, contrast)" >&2
    exit 2
    ;;
esac
if [ -n "$scale" ] && ! [[ "$scale" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
    echo "No scale in $scale (1, 1.5, 2)" >&2
    exit 2
fi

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

# The screen holds 1600 x 1200 logical pixels at any scale.
width=1600
height=1200
settings=()
suffix=""
if [ -n "$palette" ]; then
    settings+=(--palette "$palette")
    suffix+="-$palette"
fi
if [ -n "$scale" ]; then
    settings+=(--scale "$scale")
    suffix+="-x$scale"
    width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1600 * s + 0.5 }')
    height=$(awk -v s="$scale" 'BEGIN { printf "%d", 1200 * s + 0.5 }')
fi

render() {
    local out=$1
    shift
    rm -rf "$out"
    mkdir -p "$out"
    xvfb-run -a -s "-screen 0 ${width}x${height}x24" build/bin/pellidor_gallery "$@"
    echo "Screenshots in $out/"
}

if [ ${#fonts[@]} -eq 0 ]; then
    out="build/screenshots"
    if [ -n "$suffix" ]; then
        out="build/screenshots/${suffix#-}"
    fi
    render "$out" "${settings[@]}" --screenshots "$out" "$@"
else
    for font in "${fonts[@]}"; do
        out="build/screenshots/${font// /-}$suffix"
        render "$out" --font "$font" "${settings[@]}" --screenshots "$out" "$@"
    done
fi
