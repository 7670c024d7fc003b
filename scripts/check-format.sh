#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what the repository's .clang-format makes
# of it. Pass --fix to rewrite the files instead.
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
