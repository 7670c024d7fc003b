#!/usr/bin/env bash
# Fails when README.md, a page under docs/ or a folder's README.md under src/ names a path of the
# repository that does not exist, naming the page, the line and the path. What counts as a path:
# - a word in inline code or in a fenced code block that starts with one of the folders below
#   (`src/...`, `tests/...`, `scripts/...`, ...); words are split at blanks and "=", so a command
#   line or a setting such as `DEMO_QUIZ=samples/quizzes/timed.qiz` is looked at word by word;
# - the target of a Markdown link that is not a web address, read from the page's own folder.
# Generated paths (build/..., build-fuzz/...) start with none of the folders and are not checked.
# A placeholder (`<target>`) or "..." stands for any name and a glob (`fuzz/*_fuzzer.cpp`) for
# what it matches: either must match at least one file or folder. A trailing "/" asks for a folder,
# a trailing ":<line>" is dropped, and a name without an extension may stand for a class's
# header and source (`src/program/DesktopSession`).
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(src tests scripts bench fuzz docs samples resources cmake .ci)

pages=(README.md)
for page in docs/*.md src/*/README.md; do
    [ -f "$page" ] && pages+=("$page")
done

# One "page<TAB>line<TAB>path" line per path named: the words that start with one of the folders,
# cleaned of the quotes and punctuation around them, and the link targets, read from the top of
# the checkout.
candidates() {
    awk -v folders="${folders[*]}" '
    BEGIN { n = split(folders, list, " "); for (i = 1; i <= n; i++) known[list[i]] = 1 }
    function report(path, line) { print FILENAME "\t" line "\t" path }
    function words(text, line,    n, i, parts, w, head) {
        n = split(text, parts, /[ \t=]+/)
        for (i = 1; i <= n; i++) {
            w = parts[i]
            sub(/^[("'"'"']+/, "", w)
            # "..." is a placeholder, not an ending.
            ellipsis = w ~ /\.\.\.$/
            if (ellipsis) w = substr(w, 1, length(w) - 3)
            sub(/[]),;:."'"'"']+$/, "", w)
            if (ellipsis) w = w "..."
            else sub(/:[0-9][0-9-]*$/, "", w)
            head = w; sub(/\/.*/, "", head)
            if (w ~ /\// && head in known) report(w, line)
        }
    }
    function link(target, line,    dir, n, i, parts, depth, stack, path) {
        if (target ~ /^[a-z]+:/ || target ~ /^#/) return
        sub(/#.*/, "", target)
        if (target == "") return
        dir = FILENAME; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
        if (dir != "") target = dir "/" target
        # Read from the top of the checkout: "docs/../README.md" is "README.md".
        n = split(target, parts, "/"); depth = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == ".." && depth > 0 && stack[depth] != "..") depth--
            else stack[++depth] = parts[i]
        }
        path = ""
        for (i = 1; i <= depth; i++) path = path (i > 1 ? "/" : "") stack[i]
        if (target ~ /\/$/) path = path "/"
        report(path, line)
    }
    FNR == 1 { fence = 0; open = ""; openLine = 0 }
    /^[ \t]*(```|~~~)/ { fence = !fence; next }
    fence { words($0, FNR); next }
    {
        text = $0
        # Links: [label](target) or [label](target "title").
        rest = text
        while (match(rest, /\]\([^) \t]+/)) {
            link(substr(rest, RSTART + 2, RLENGTH - 2), FNR)
            rest = substr(rest, RSTART + RLENGTH)
        }
        # Inline code; a span left open at the end of a line goes on on the next one.
        if (open != "") { text = open " " text; line = openLine } else line = FNR
        open = ""
        while ((start = index(text, "`")) > 0) {
            after = substr(text, start + 1)
            end = index(after, "`")
            if (end == 0) { open = substr(text, start); openLine = line; break }
            words(substr(after, 1, end - 1), line)
            line = FNR
            text = substr(after, end + 1)
        }
    }' "$@"
}

# Whether the path (relative to the top of the checkout) names something that exists.
exists() {
    local pattern=$1
    # A placeholder or "..." stands for any name.
    while [[ "$pattern" =~ ^(.*)\<[^\<\>]*\>(.*)$ ]]; do
        pattern="${BASH_REMATCH[1]}*${BASH_REMATCH[2]}"
    done
    pattern=${pattern//.../*}
    case "$pattern" in
    *'*'* | *'?'* | *'['*)
        compgen -G "$pattern" >/dev/null && return 0
        ;;
    */)
        [ -d "$pattern" ] && return 0
        ;;
    *)
        [ -e "$pattern" ] && return 0
        ;;
    esac
    # A class's name without an extension stands for its header and source.
    case "${pattern##*/}" in
    *.* | '') return 1 ;;
    esac
    compgen -G "$pattern.*" >/dev/null
}

problems=()
checked=0
while IFS=$'\t' read -r page line path; do
    checked=$((checked + 1))
    if ! exists "$path"; then
        problems+=("$page:$line: $path")
    fi
done < <(candidates "${pages[@]}")

if [ ${#problems[@]} -gt 0 ]; then
    echo "The docs name paths that do not exist:" >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
fi
echo "Doc paths: the ${checked} paths named in ${#pages[@]} pages exist"
