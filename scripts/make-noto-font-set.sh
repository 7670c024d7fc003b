#!/usr/bin/env bash
# Makes a large font set for the benchmarks of pages of many scripts, without installing it on the
# machine: the rest of Debian's Noto set (fonts-noto-extra, -ui-core, -ui-extra, -cjk and -mono,
# about 2,100 font files) fetched with apt-get and unpacked into <folder>, and <folder>/fonts.conf,
# which names them to fontconfig beside the machine's own fonts (about 2,500 fonts in all on a
# machine with the packages scripts/setup-debian.sh installs). A program started with
# FONTCONFIG_FILE=<folder>/fonts.conf sees them as a desktop with the whole Noto set does:
#
#   scripts/make-noto-font-set.sh /tmp/noto-set
#   FONTCONFIG_FILE=/tmp/noto-set/fonts.conf build-release/bench/test_window_bench \
#       --benchmark_filter=MixedScript
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 <folder>" >&2
    exit 2
fi
folder=$(realpath -m "$1")
# Unpacked afresh: fonts of an earlier run's packages would stay listed beside these.
rm -rf "$folder/fonts" "$folder/cache"
mkdir -p "$folder/packages" "$folder/fonts" "$folder/cache"
(
    cd "$folder/packages"
    apt-get download -q fonts-noto-extra fonts-noto-ui-core fonts-noto-ui-extra fonts-noto-cjk \
        fonts-noto-mono
)
for package in "$folder"/packages/*.deb; do
    dpkg-deb -x "$package" "$folder/fonts"
done
# The set's own cache folder comes first, so that its cache is written there (after the machine's,
# root's cache would go to the machine's folder and outlive the set), and the folders are read
# whatever cache there is: dpkg-deb gives them the packages' times, by which fontconfig would take
# a cache of an earlier unpacking into the same folder for this one's, fonts that are gone and all.
cat > "$folder/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$folder/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$folder/fonts/usr/share/fonts</dir>
</fontconfig>
CONF
FONTCONFIG_FILE="$folder/fonts.conf" fc-cache --force "$folder/fonts/usr/share/fonts"
echo "$(FONTCONFIG_FILE="$folder/fonts.conf" fc-list | wc -l) fonts: FONTCONFIG_FILE=$folder/fonts.conf"
