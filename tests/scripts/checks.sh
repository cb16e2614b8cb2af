# What the scripts' shell checks share. Source it first: it sets `here` (this folder), `repo`
# and `tmp` (a scratch folder removed on exit), `fail MESSAGE` counts a failed case, and
# `finish NAME` ends the check with its verdict.
here=$(cd "$(dirname "${BASH_SOURCE[1]:-$0}")" && pwd)
repo=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  [ $failures -eq 0 ] && echo "$1: all cases pass"
  exit $((failures > 0))
}
