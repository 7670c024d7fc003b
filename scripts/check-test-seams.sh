#!/usr/bin/env bash
# Fails when the program's own code calls a test seam: a function of src/ whose name ends in
# `ForTesting` may be called from tests/, fuzz/ and bench/ only. It names each call, its file and
# line.
#
# What counts, in every .h and .cpp under src/ (comments and string literals aside):
# - the seams: every function declared or defined there whose name ends in `ForTesting`, in a
#   header or in a source file alike (a file's own helper named so is one too);
# - a call: any other mention of a seam's name (called, or taken by its address, `&X::SetForTesting`),
#   unless it stands inside the body of a seam (a seam that resets others by calling them is
#   reached from the tests only).
# A mention is a declaration or a definition when a type stands before the name and its
# qualifiers (`void`, `bool`, `std::optional<QRect>&`, `Holder*`); after anything else (`(`, `=`,
# `return`, `->`, the start of a statement) it is a call.
#
#   scripts/check-test-seams.sh [--root <folder>]
#
# --root checks another tree laid out as this one (its src/): the tests show the check failing on
# a tree whose code calls a seam.
set -euo pipefail
. "$(dirname "$0")/lib-check-root.sh"
check_root "$@"

exec python3 - "$root" "$(cd "$(dirname "$0")" && pwd)" <<'PYTHON'
import os
import re
import sys

# The shared helpers are read from the script's folder, leaving no compiled copy in it.
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[2])
from cpp_text import without_comments_and_strings

root = sys.argv[1]

# Words after which a name is a call, not a declaration.
NOT_TYPES = {"return", "co_return", "co_await", "co_yield", "else", "do", "case", "throw", "new",
             "delete", "not", "and", "or", "sizeof", "decltype", "noexcept"}
SEAM = re.compile(r"\b([A-Za-z_][A-Za-z_0-9]*ForTesting)\b")


def is_declaration(text, start):
    """Whether the name at start is declared or defined there: a type stands before it and its
    qualifiers."""
    before = text[:start]
    # The qualifiers before the name ("PellidorApp::", "SteppedWork :: ").
    before = re.sub(r"(?:[A-Za-z_][A-Za-z_0-9]*\s*::\s*)*$", "", before).rstrip()
    if before.endswith("::"):
        # A global qualifier: "::Name".
        before = before[:-2].rstrip()
    if not before:
        return False
    word = re.search(r"[A-Za-z_][A-Za-z_0-9]*$", before)
    if word:
        return word.group(0) not in NOT_TYPES
    if before.endswith(("&&", "||", "->")):
        return False
    if before[-1] in "*&":
        rest = before.rstrip("*& \t\n")
        word = re.search(r"[A-Za-z_][A-Za-z_0-9]*$", rest)
        if word:
            return word.group(0) not in NOT_TYPES
        return rest.endswith(">") and not rest.endswith("->")
    # The end of a template's arguments: "std::optional<QRect> Name(".
    return before[-1] == ">"


def matching(text, start, opening, closing):
    """The index just after the bracket that closes the one at start."""
    depth = 0
    for k in range(start, len(text)):
        if text[k] == opening:
            depth += 1
        elif text[k] == closing:
            depth -= 1
            if depth == 0:
                return k + 1
    return len(text)


def body_of(text, end_of_name):
    """The span of the body that follows a definition's name, or None for a declaration."""
    k = end_of_name
    while k < len(text) and text[k].isspace():
        k += 1
    if k >= len(text) or text[k] != "(":
        return None
    k = matching(text, k, "(", ")")
    # Up to the body's "{" or the declaration's ";" (qualifiers, a trailing return type or a
    # constructor's initializers lie between).
    while k < len(text) and text[k] not in "{;":
        if text[k] == "(":
            k = matching(text, k, "(", ")")
        else:
            k += 1
    if k >= len(text) or text[k] == ";":
        return None
    return (k, matching(text, k, "{", "}"))


sources = {}
src = os.path.join(root, "src")
for folder, _, files in os.walk(src):
    for name in sorted(files):
        if name.endswith((".h", ".cpp")):
            path = os.path.join(folder, name)
            sources[os.path.relpath(path, root)] = without_comments_and_strings(
                open(path, encoding="utf-8").read())

seams = set()
bodies = {}
mentions = []
for relative, text in sorted(sources.items()):
    bodies[relative] = []
    for match in SEAM.finditer(text):
        name = match.group(1)
        followed_by_call = re.match(r"\s*\(", text[match.end():]) is not None
        if followed_by_call and is_declaration(text, match.start()):
            seams.add(name)
            body = body_of(text, match.end())
            if body:
                bodies[relative].append(body)
        else:
            mentions.append((relative, name, match.start()))

problems = []
for relative, name, at in mentions:
    if name not in seams:
        # A variable named so (a member that holds what a seam set) is no function.
        continue
    if any(start <= at < end for start, end in bodies[relative]):
        continue
    line = sources[relative].count("\n", 0, at) + 1
    problems.append(f"{relative}:{line}: calls the test seam `{name}`")

if problems:
    print("The program's own code calls test seams, which only tests/, fuzz/ and bench/ may call:",
          file=sys.stderr)
    for problem in problems:
        print("  " + problem, file=sys.stderr)
    sys.exit(1)
print(f"Test seams: src/ calls none of its {len(seams)} names of ForTesting functions")
PYTHON
