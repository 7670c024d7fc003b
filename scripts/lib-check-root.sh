# Sourced by the checks that read a tree laid out as the repository (check-built-folders.sh,
# check-doc-statics.sh, check-test-seams.sh), each taking `[--root <folder>]`.

# Sets root to the tree to check: the repository the calling script lies in, or the folder given
# as `--root <folder>` (a tree laid out as it, on which the tests show the check failing); any other
# arguments end the script with its usage and exit status 2.
check_root() {
    root="$(cd "$(dirname "$0")/.." && pwd)"
    if [ $# -gt 0 ]; then
        if [ "$1" != --root ] || [ $# -ne 2 ]; then
            echo "usage: $0 [--root <folder>]" >&2
            exit 2
        fi
        root=$2
    fi
}
