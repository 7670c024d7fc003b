#!/usr/bin/env bash
# Fails when the sources under src/ depend the wrong way between folders:
# - an #include of a folder in a higher layer (or of a folder the list below does not know);
# - a class's members defined outside the folder whose header declares the class;
# - an #include that `not_included` below forbids although the layers would allow it;
# - an #include by a platform stand-in of anything but the stand-ins and the lock-down (`stand_ins`
#   below).
# The layers are listed from the lowest up; the folders of one line form one layer and may include
# each other. Keep this list and the picture in docs/architecture.md ("The layers") in step, and
# each folder in a source list of src/CMakeLists.txt (scripts/check-built-folders.sh reads this
# list, `layers=(` to its closing line, to check that).
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
    # The stand-ins for the OS and framework services, and the program's exception classes.
    "platform"
    # Utilities, shared texts and the file layer.
    "util"
    # Tagged records, their codes and streams, compression, the cipher.
    "streams"
    # Styled text, its XML form and its drawing.
    "styledtext"
    # The RTF and HTML forms of styled text.
    "rtfhtml"
    # Server identifiers and database rows, which the quiz model maps itself to.
    "server"
    # The quiz document: a question and a student point back to their quiz, so these three use
    # each other.
    "quiz questions students"
    # The installed fonts as fontconfig lists them, and the program's font for the characters none
    # of them has: not the model's (the styled text learns of them through its own interface).
    "fonts"
    # The network session; it reaches the windows through its window interface only.
    "session"
    # From here up Qt Widgets: what keeps a locked quiz in front under an X11 window manager,
    "lockdown"
    # the stand-ins for the desktop's own services (kiosk, browser),
    "platform/gui"
    # the dialog and measuring half of the utilities,
    "util/gui"
    # the window base, the controls and the browser window,
    "ui"
    # the application and its menus,
    "app"
    # the question panels,
    "questionview"
    # the test window that holds them,
    "testwindow"
    # the sign-in windows,
    "signin"
    # and the Internet quiz;
    "webquiz"
    # the program's routes to those windows, shared by main() and the end-to-end tests.
    "program"
    # src/main.cpp: start-up only.
    "main"
)

# Headers some folders may not include although they lie below them, as "folder header": a window
# owns what it was given. The test window is handed the session that downloaded its quiz, and the
# connecting window the session it stands for, each through a narrow interface of its own folder;
# src/program wires windows to sessions. No window reaches the program's global objects or the
# session class itself, nor the start window: a window that ends says so (HandedBack) and the
# program shows the start window.
not_included=()
for folder in testwindow signin webquiz; do
    not_included+=("$folder app/PellidorGlobal.h" "$folder session/ConnectionSocket.h"
        "$folder app/winMainWindow.h")
done

# The stand-ins for the operating system's and the desktop's services are the program's ground
# floor: they include each other and nothing else of the program's but the lock-down, which the
# kiosk stand-in tells what to keep. platform/gui lies high in the list above only because it uses
# Qt Widgets, which would let it reach every folder of the model.
declare -A stand_ins=([platform]=1 [platform/gui]=1)
declare -A stand_ins_reach=([platform]=1 [platform/gui]=1 [lockdown]=1)

declare -A forbidden
for entry in "${not_included[@]}"; do
    forbidden[$entry]=1
done

declare -A rank
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        rank[$folder]=$i
    done
done

# Sets `folder` to the folder a path below src/ belongs to: its first folder, util/gui and
# platform/gui apart, "main" for a file directly in src/.
folder_of() {
    case "$1" in
    util/gui/*) folder="util/gui" ;;
    platform/gui/*) folder="platform/gui" ;;
    */*) folder="${1%%/*}" ;;
    *) folder="main" ;;
    esac
}

# The files git tracks or would track, as they are in the working tree.
files=()
while IFS= read -r file; do
    [ -f "$file" ] && files+=("$file")
done < <(git ls-files --cached --others --exclude-standard 'src/*.cpp' 'src/*.h')
problems=()

# Includes: one "file included-path" line per quoted include.
while read -r file included; do
    folder_of "${file#src/}"
    from=$folder
    if [ -z "${rank[$from]+set}" ]; then
        problems+=("$file: folder '$from' is in no layer of scripts/check-layers.sh")
        continue
    fi
    case "$included" in
    */*) ;;
    *) continue ;; # a file beside it or a generated file
    esac
    if [ -n "${forbidden["$from $included"]+set}" ]; then
        problems+=("$file includes $included: '$from' is handed what it works on and never includes it")
        continue
    fi
    folder_of "$included"
    to=$folder
    if [ -z "${rank[$to]+set}" ]; then
        problems+=("$file includes $included: folder '$to' is in no layer")
    elif [ -n "${stand_ins[$from]+set}" ] && [ -z "${stand_ins_reach[$to]+set}" ]; then
        problems+=("$file includes $included: a stand-in ('$from') stands on nothing of the program's ('$to')")
    elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
        problems+=("$file includes $included: '$to' lies above '$from'")
    fi
done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
        line = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", line); sub(/"$/, "", line)
        print FILENAME, line }' "${files[@]}")

# Member definitions: a line at the start of a .cpp that defines Class::member(...) for a class
# declared at the start of a line of a header in another folder.
declare -A home
while read -r header name; do
    folder_of "${header#src/}"
    home[$name]=$folder
done < <(awk 'FILENAME ~ /\.h$/ && match($0, /^class [A-Za-z_][A-Za-z0-9_]*( final)?( :.*)?$/) {
        name = $2; print FILENAME, name }' "${files[@]}")

while read -r file class _; do
    [ -n "${home[$class]+set}" ] || continue
    folder_of "${file#src/}"
    [ "${home[$class]}" != "$folder" ] || continue
    problems+=("$file defines members of $class, which belongs to '${home[$class]}'")
done < <(awk 'FILENAME ~ /\.cpp$/ && /^[A-Za-z_]/ {
        head = $0; sub(/\(.*/, "", head)
        if (head == $0 || head ~ /;/) next
        if (match(head, /[A-Za-z_][A-Za-z0-9_]*::~?[A-Za-z_][A-Za-z0-9_]*[ \t]*$/)) {
            name = substr(head, RSTART, RLENGTH); sub(/[ \t]*$/, "", name)
            class = name; sub(/::.*/, "", class)
            member = name; sub(/.*::/, "", member)
            print FILENAME, class, member
        }
    }' "${files[@]}" | sort -u)

if [ ${#problems[@]} -gt 0 ]; then
    echo "Folders depend the wrong way (the layers are listed in scripts/check-layers.sh):" >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
fi
echo "Layers: the ${#files[@]} files under src/ depend only on their own layer and those below"
