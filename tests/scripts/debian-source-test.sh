#!/usr/bin/env bash
# dd_debian_source prints the unpacked folder and nothing else, also on the first run, when it
# has to enable deb-src first (its messages go to standard error); a failed download fails it. apt is a fake (fake/) and
# the apt configuration a folder of the test's own.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
export PATH="$here/fake:$PATH" FAKE_LOG="$tmp/apt.log" DD_APT_ETC="$tmp/etc"
source "$repo/scripts/lib/debian-source.sh"

mkdir -p "$DD_APT_ETC/sources.list.d"
cat >"$DD_APT_ETC/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://mirror.invalid/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://elsewhere.invalid/apt
Suites: stable
Components: main
Signed-By: /usr/share/keyrings/elsewhere.gpg
SOURCES
echo "deb http://mirror.invalid/debian-security bookworm-security main" >"$DD_APT_ETC/sources.list"

for run in first cached; do
  out=$(cd "$tmp" && dd_debian_source bullet src 2>"$tmp/$run.stderr")
  [ "$out" = "src/bullet-1.0-2/bullet-1.0" ] && [ -d "$tmp/$out" ] ||
    fail "$run run: printed [$out], expected the folder src/bullet-1.0-2/bullet-1.0"
done
grep -q "enabling Debian's source packages" "$tmp/first.stderr" || fail "the first run does not say it enables deb-src"

# A download that fails is an error, and is not remembered as unpacked.
if out=$(cd "$tmp" && FAKE_SOURCE_FAILS=1 dd_debian_source sqlite3 src 2>"$tmp/failed.stderr"); then
  fail "a failed apt-get source passed, printing [$out]"
fi
grep -q "apt-get source sqlite3=1.0-2 failed" "$tmp/failed.stderr" || fail "the failure is not named: $(cat "$tmp/failed.stderr")"
out=$(cd "$tmp" && dd_debian_source sqlite3 src 2>/dev/null) || true
[ "$out" = "src/sqlite3-1.0-2/sqlite3-1.0" ] || fail "after a failed download, a second try printed [$out]"

list=$DD_APT_ETC/sources.list.d/dunkdash-deb-src
grep -qx 'Types: deb-src' "$list.sources" && grep -q 'mirror.invalid/debian$' "$list.sources" &&
  ! grep -q elsewhere "$list.sources" || fail "deb-src paragraphs: $(cat "$list.sources")"
grep -qx 'deb-src http://mirror.invalid/debian-security bookworm-security main' "$list.list" ||
  fail "deb-src lines: $(cat "$list.list")"
[ "$(grep -c ' update' "$FAKE_LOG")" -eq 1 ] || fail "expected one apt-get update: $(cat "$FAKE_LOG")"

finish "debian source"
