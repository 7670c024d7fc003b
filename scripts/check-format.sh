#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what the repository's .clang-format makes
# of it (pass --fix to rewrite the files instead), or when a commit made since the subject rule was
# checked has a subject over 72 characters.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
    echo "check-format: $formatter is not installed" >&2
    exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi

# One formatter process for many files, several side by side: starting it once a file took longer
# than the formatting. A file that differs gets a "code should be clang-formatted" diagnostic.
jobs=${PELLIDOR_JOBS:-$(nproc)}
status=0
output=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 40 "$formatter" --dry-run --Werror 2>&1) || status=$?
mapfile -t bad < <(printf '%s\n' "$output" \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
    echo "These files are not formatted (run scripts/check-format.sh --fix):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    printf '%s\n' "$output" >&2
    echo "check-format: $formatter failed" >&2
    exit 1
fi
echo "Formatting: all ${#files[@]} files match .clang-format"

# Commit subjects: at most 72 characters. Checked on the commits after the one below, the last
# made before this check; earlier history keeps its longer subjects. A checkout without that
# commit (a shallow clone, an archive) has nothing to check against.
subjects_checked_after=4adf79ef75bff5c87140d6e1a164acaf856ae395
# Commits that landed on main over the limit: main's history is not rewritten, so they stay as
# they are.
subjects_let_through=(cf11fd7 8b1af08 05fbdcf 5f8e008 da7755d)
if ! git merge-base --is-ancestor "$subjects_checked_after" HEAD 2>/dev/null; then
    echo "Commit subjects: not checked (commit ${subjects_checked_after:0:7} is not in this history)"
    exit 0
fi
# Counted in characters, not bytes (a subject may hold an arrow or an accented letter).
LC_ALL=C.UTF-8
long=()
while IFS= read -r line; do
    subject=${line#* }
    # Matched on the hash's first seven characters: git's short hashes grow with the history.
    if [ "${#subject}" -gt 72 ] && [[ " ${subjects_let_through[*]} " != *" ${line:0:7} "* ]]; then
        long+=("$line")
    fi
done < <(git log --format='%h %s' --abbrev=7 "$subjects_checked_after..HEAD")
if [ ${#long[@]} -gt 0 ]; then
    echo "These commits' subjects are over 72 characters (git commit --amend or git rebase -i):" >&2
    printf '  %s\n' "${long[@]}" >&2
    exit 1
fi
echo "Commit subjects: every one since ${subjects_checked_after:0:7} is at most 72 characters"
