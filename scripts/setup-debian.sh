#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages that building and testing Pellidor need,
# only when some are missing. Runs as root, or through sudo when it is there.
#
#   scripts/setup-debian.sh [--busy]
#
# --busy adds stress-ng, the CPU hogs of scripts/test.sh --busy.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-multimedia-dev libqt6sql6-sqlite tzdata
    zlib1g-dev libdeflate-dev libicu-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-dejavu-extra fonts-noto-core fonts-liberation2 xvfb xauth xdotool clang-format lld
    # A font for Chinese and Japanese, which the controls' tests show beside Thai and a character
    # no font has (fonts-noto-core has none).
    fonts-droid-fallback
    # The fonts of a font set the tests of the program's font logic also run with
    # (cmake/PellidorFontSets.cmake): GNU FreeFont, whose bold faces lack scripts its regular ones
    # have, and Unifont, which has private-use and control characters. The tests read only the
    # folders of the set they name, so no other test sees them.
    fonts-freefont-ttf fonts-unifont
    # The check that the docs name every process-wide static (scripts/check-doc-statics.sh).
    python3
    # The screen reader's check: a D-Bus session with the desktop's accessibility bus, read over
    # it as a screen reader reads it (scripts/run-on-accessibility-bus.sh).
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    # LLVM's FuzzedDataProvider.h, with which the fuzz targets' replays build their models, and
    # clang, which builds the fuzz targets (the test script builds one, so that they keep building).
    libclang-rt-dev clang
    # The window managers the lock-down's tests run beside, and the X11 protocol library the
    # lock-down tells a window manager its stacking through, with the X Input extension's part,
    # through which it holds the keyboard, and the XTEST extension's, through which the tests type
    # as another program on the display.
    libxcb1-dev libxcb-xinput-dev libxcb-xtest0-dev x11-utils openbox xfwm4 fluxbox icewm
    # A Wayland session for the tests: headless weston and Qt's Wayland platform.
    weston qt6-wayland
)
for option in "$@"; do
    case $option in
    --busy) packages+=(stress-ng) ;;
    *)
        echo "usage: $0 [--busy]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
