#!/usr/bin/env bash
# Fails when the list of what the process holds (docs/architecture.md, the section "What the
# process holds, and the test seams", up to the next "## " heading) leaves out a process-wide
# static or a test seam of src/, naming each one left out and the line that names it.
#
# What counts, in every .h and .cpp under src/ (comments and string literals aside):
# - a variable at namespace scope that is not a constant (`static`, in an anonymous namespace or
#   neither): `static int count = 0;`, `std::atomic<Watch> watch { nullptr };`;
# - a class's static data member that is not a constant;
# - a function-local `static` that is not a constant;
# - every `thread_local` variable;
# - every function whose name ends in `ForTesting`.
# A constant (`constexpr`, or `const` before the name) holds no state and is not counted.
#
# How the doc names one: a variable by a line of the section that holds both its file's path and
# its name, each in backticks (a table row "| ... | `src/util/FileManager.cpp` (`source`) | ...
# |"); a seam by `<Header>::<Name>` in backticks anywhere in the section, the header's base name
# being its class's or namespace's (`PellidorApp::SetQuitForTesting`).
#
#   scripts/check-doc-statics.sh [--root <folder>]
#
# --root checks another tree laid out as this one (its src/ and docs/architecture.md): the tests
# show the check failing on a tree with a static the doc does not name.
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
doc_path = os.path.join(root, "docs", "architecture.md")
heading = "### What the process holds, and the test seams"


def without_template_arguments(text):
    """Drops <...> groups (nested), so that commas and parentheses inside them do not count."""
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r"<[^<>;{}]*>", "", text)
    return text


def declared_name(statement, parentheses_initialize=False):
    """The declared variable's name, or None when the statement declares no variable. Where no
    function can be declared (a static in a function, a thread_local), "(" starts an initializer."""
    text = without_template_arguments(statement)
    # Up to the initializer: "= ...", "{ ...", or (where it is one) "(...)" after the name.
    head = re.split(r"=|\{" + (r"|\(" if parentheses_initialize else ""), text, maxsplit=1)[0]
    if "(" in head:
        # A function (or a function pointer), not a variable.
        return None
    if re.search(r"\bconstexpr\b|\bconst\b", head):
        return None
    words = re.findall(r"[A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*", head)
    if len(words) < 2:
        return None
    return words[-1].split("::")[-1]


SKIP_STARTS = ("using", "typedef", "template", "friend", "extern", "return", "namespace", "class",
               "struct", "enum", "union", "Q_", "case", "default", "public", "private", "protected")


def findings_of(path, relative):
    text = without_comments_and_strings(open(path, encoding="utf-8").read())
    found = []
    # Scopes: "namespace", "class" or "block"; the statement since the last boundary.
    scopes = []
    statement = ""
    line = 1
    statement_line = 1
    i = 0
    n = len(text)

    def consider(stmt, where_line):
        s = " ".join(stmt.split())
        # Access labels and the class macros before a member are no part of it.
        s = re.sub(r"^((public|private|protected|signals|Q_SIGNALS)(\s+(slots|Q_SLOTS))?\s*:\s*"
                   r"|Q_[A-Z_]+(\([^()]*\))?\s+)+", "", s)
        if not s or s.startswith("#"):
            return
        innermost = scopes[-1] if scopes else "namespace"
        is_static = re.match(r"^(inline\s+)?static\b", s) is not None or re.match(r"^static\s+inline\b", s)
        is_thread = re.search(r"\bthread_local\b", s) is not None
        if is_thread:
            name = declared_name(re.sub(r"\b(static|thread_local|inline)\b", "", s), True)
            if name:
                found.append((relative, name, where_line, "thread_local"))
            return
        if innermost == "block":
            if is_static:
                name = declared_name(re.sub(r"\b(static|inline)\b", "", s), True)
                if name:
                    found.append((relative, name, where_line, "function-local static"))
            return
        if innermost == "class":
            if is_static:
                name = declared_name(re.sub(r"\b(static|inline)\b", "", s))
                if name:
                    found.append((relative, name, where_line, "static member"))
            return
        # Namespace scope.
        if s.split()[0].split("(")[0] in SKIP_STARTS or s.startswith("}"):
            return
        name = declared_name(re.sub(r"\b(static|inline)\b", "", s))
        if name:
            found.append((relative, name, where_line, "namespace-scope variable"))

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            statement += " "
            i += 1
            continue
        if c == "#" and statement.strip() == "":
            # A preprocessor line (with its continuations) is no statement.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        if not statement.strip():
            statement_line = line
        if c == ";":
            if not scopes or scopes[-1] != "init":
                consider(statement, statement_line)
                statement = ""
            i += 1
            continue
        if c == "{":
            s = " ".join(statement.split())
            flat = without_template_arguments(s)
            if not scopes or scopes[-1] in ("namespace", "class"):
                head = re.split(r"=", flat, maxsplit=1)[0]
                if re.match(r"^(inline\s+)?namespace\b", s) or re.match(r'^extern\s*""', s):
                    scopes.append("namespace")
                    statement = ""
                elif re.match(r"^(template\b.*\b)?(class|struct|union|enum)\b", flat) and "=" not in flat.split("{")[0] and "(" not in head:
                    scopes.append("class")
                    statement = ""
                elif "(" not in head and s:
                    # An initializer: the statement goes on to its ";".
                    scopes.append("init")
                    statement += "{"
                else:
                    scopes.append("block")
                    statement = ""
            elif scopes[-1] == "block" and re.match(r"^(static|thread_local)\b", s):
                # A static's initializer ("= [] {", "{}"), which goes on to its ";".
                scopes.append("init")
                statement += "{"
            else:
                scopes.append("block" if scopes[-1] == "block" else scopes[-1])
                if scopes[-1] == "init":
                    statement += "{"
                else:
                    statement = ""
            i += 1
            continue
        if c == "}":
            kind = scopes.pop() if scopes else "namespace"
            if kind == "init":
                statement += "}"
            else:
                statement = ""
            i += 1
            continue
        statement += c
        i += 1
    return found


def seams_of(path, relative):
    text = without_comments_and_strings(open(path, encoding="utf-8").read())
    base = os.path.splitext(os.path.basename(path))[0]
    seams = []
    for number, line in enumerate(text.split("\n"), start=1):
        for name in re.findall(r"\b([A-Za-z_][A-Za-z_0-9]*ForTesting)\s*\(", line):
            seams.append((relative, base + "::" + name, number))
    return seams


def section_lines():
    lines = open(doc_path, encoding="utf-8").read().split("\n")
    try:
        start = lines.index(heading)
    except ValueError:
        print(f"docs/architecture.md has no section \"{heading[4:]}\"", file=sys.stderr)
        sys.exit(1)
    end = len(lines)
    for k in range(start + 1, len(lines)):
        if lines[k].startswith("## ") or lines[k].startswith("### "):
            end = k
            break
    return lines[start:end]


statics = []
seams = []
src = os.path.join(root, "src")
for folder, _, files in os.walk(src):
    for name in sorted(files):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(folder, name)
        relative = os.path.relpath(path, root)
        statics.extend(findings_of(path, relative))
        if name.endswith(".h"):
            seams.extend(seams_of(path, relative))

section = section_lines()
whole = "\n".join(section)
problems = []
seen = set()
for relative, name, line, kind in sorted(statics):
    if (relative, name) in seen:
        continue
    seen.add((relative, name))
    if not any(f"`{relative}`" in l and f"`{name}`" in l for l in section):
        problems.append(f"{relative}:{line}: the {kind} `{name}`\n"
                        f"    add to a table of the section a row that names it, such as\n"
                        f"    | <what it holds> | `{relative}` (`{name}`) | <why it stays the process's> |")
seams_seen = set()
for relative, qualified, line in sorted(seams):
    if qualified in seams_seen:
        continue
    seams_seen.add(qualified)
    if f"`{qualified}`" not in whole:
        problems.append(f"{relative}:{line}: the test seam `{qualified}`\n"
                        f"    add to the section's table of test seams the row\n"
                        f"    | `{qualified}` | <what outside the program it stands in for> |")

if problems:
    print(f"docs/architecture.md (\"{heading[4:]}\") does not name:", file=sys.stderr)
    for problem in problems:
        print("  " + problem, file=sys.stderr)
    sys.exit(1)
print(f"Doc statics: the {len(seen)} process-wide statics and {len(seams_seen)} test seams of src/ "
      f"are named in docs/architecture.md")
PYTHON
