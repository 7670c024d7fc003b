#!/usr/bin/env bash
# Fails when a folder of the program or of its tests is left out of what builds it. CMake gathers
# sources per folder from the lists below; a folder that no list names configures without a word
# and is never built or tested.
#
# - A folder under src/ that holds sources (.cpp, .h; src/main.cpp aside) must be named by a source
#   list of src/CMakeLists.txt (`pellidor_glob_sources(... src/<folder> ...)`) and be a layer of
#   scripts/check-layers.sh; a layer there must be built by such a list, and a folder such a list
#   names must be a layer.
# - A folder under tests/ that holds sources must be named by tests/CMakeLists.txt: as a folder
#   (`DIRS tests/<folder>`), through one of its files, or through a loop's words
#   (`foreach(subsystem util quiz)` with `tests/${subsystem}` and `tests/${subsystem}/display`).
#
#   scripts/check-built-folders.sh [--root <folder>]
#
# --root checks another tree laid out as this one (its src/, tests/, the two CMakeLists.txt and
# scripts/check-layers.sh): the tests show the check failing on a tree with a folder left out.
set -euo pipefail
. "$(dirname "$0")/lib-check-root.sh"
check_root "$@"

exec python3 - "$root" <<'PYTHON'
import os
import re
import subprocess
import sys

root = sys.argv[1]
problems = []


def read(path):
    with open(os.path.join(root, path), encoding="utf-8") as file:
        return file.read()


def without_comments(cmake):
    """CMake's text without its comments (a "#" outside a quoted string to the end of its line)."""
    lines = []
    for line in cmake.splitlines():
        quoted = False
        for i, c in enumerate(line):
            if c == '"':
                quoted = not quoted
            elif c == "#" and not quoted:
                line = line[:i]
                break
        lines.append(line)
    return "\n".join(lines)


def source_files(top):
    """The .cpp and .h files under top/ that git tracks or would track; every one outside git."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard",
                                 "--", top + "/*.cpp", top + "/*.h"], check=True, capture_output=True,
                                text=True).stdout.split("\n")
        return [f for f in listed if f and os.path.isfile(os.path.join(root, f))]
    except (subprocess.CalledProcessError, FileNotFoundError):
        found = []
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    found.append(os.path.relpath(os.path.join(folder, name), root))
        return found


def source_folders(top):
    return {os.path.dirname(f) for f in source_files(top)}


def folder_named(word):
    """The folder a path of a list names: itself, or the folder of a file."""
    word = word.rstrip("/")
    return os.path.dirname(word) if re.search(r"\.[A-Za-z0-9]+$", word) else word


# The program's folders: the source lists of src/CMakeLists.txt and the layers.
src_cmake = without_comments(read("src/CMakeLists.txt"))
built = set()
for call in re.finditer(r"pellidor_glob_sources\s*\(([^)]*)\)", src_cmake):
    for word in call.group(1).split():
        if word.startswith("src/"):
            built.add(folder_named(word))

layers_text = read("scripts/check-layers.sh")
block = re.search(r"^layers=\(\n(.*?)^\)", layers_text, re.S | re.M)
if not block:
    print("scripts/check-layers.sh: no layers=( ... ) list to read", file=sys.stderr)
    sys.exit(2)
layered = set()
for line in block.group(1).splitlines():
    line = line.split("#", 1)[0]
    for quoted in re.findall(r'"([^"]*)"', line):
        layered.update("src/" + folder for folder in quoted.split() if folder != "main")

for folder in sorted(source_folders("src") - {"src"}):
    if folder not in built:
        problems.append(f"{folder}: holds sources that nothing builds: add it to a source list "
                        "(pellidor_glob_sources) of src/CMakeLists.txt")
    if folder not in layered:
        problems.append(f"{folder}: is in no layer: add it to its layer in scripts/check-layers.sh "
                        "and to the picture in docs/architecture.md")
for folder in sorted(layered - built - source_folders("src")):
    problems.append(f"{folder}: a layer of scripts/check-layers.sh that no source list of "
                    "src/CMakeLists.txt builds")
for folder in sorted(built - layered - source_folders("src")):
    problems.append(f"{folder}: built by src/CMakeLists.txt but in no layer of scripts/check-layers.sh")

# The tests' folders: every path tests/CMakeLists.txt names, a loop's variable taking each of its
# words.
tests_cmake = without_comments(read("tests/CMakeLists.txt"))
loops = [(m.start(), m.group(1), m.group(2).split())
         for m in re.finditer(r"foreach\s*\(\s*(\w+)\s+([^)]*)\)", tests_cmake)]
named = set()
for m in re.finditer(r"tests/[^\s\")]+", tests_cmake):
    word = m.group(0)
    variables = set(re.findall(r"\$\{(\w+)\}", word))
    if not variables:
        named.add(folder_named(word))
        continue
    if len(variables) > 1:
        problems.append(f"tests/CMakeLists.txt: cannot read {word}: one loop variable at most")
        continue
    variable = variables.pop()
    loop = [l for l in loops if l[0] < m.start() and l[1] == variable]
    if not loop or loop[-1][2][:1] in (["IN"], ["RANGE"]):
        problems.append(f"tests/CMakeLists.txt: cannot read {word}: no foreach({variable} <word>...) "
                        "before it")
        continue
    for value in loop[-1][2]:
        named.add(folder_named(word.replace("${" + variable + "}", value)))

for folder in sorted(source_folders("tests")):
    if folder not in named:
        problems.append(f"{folder}: holds sources that tests/CMakeLists.txt names nowhere: add it to "
                        "the subsystems' list there or give it a test program of its own")

if problems:
    print("Folders left out of the build (see \"A new folder\" in docs/working-on-the-code.md):",
          file=sys.stderr)
    for problem in problems:
        print("  " + problem, file=sys.stderr)
    sys.exit(1)
print(f"Built folders: the {len(built)} folders of src/ are built and layered, and the tests' "
      f"{len(source_folders('tests'))} folders are built")
PYTHON
