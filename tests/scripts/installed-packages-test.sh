#!/usr/bin/env bash
# scripts/setup and dd_apt_install take a package as present only when this machine's own
# architecture has it (or it is Architecture: all): another architecture's copy does not serve
# the native build. dpkg and apt are fakes (fake/), nothing is installed.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
export PATH="$here/fake:$PATH" FAKE_DPKG="$tmp/dpkg" FAKE_LOG="$tmp/apt.log"
source "$repo/scripts/lib/debian-source.sh"

# name asked for | what dpkg has (";" between copies) | installed?
cases=(
  "libfmt-dev|libfmt-dev arm64 install ok installed|no"
  "libfmt-dev|libfmt-dev amd64 install ok installed|yes"
  "libfmt-dev|libfmt-dev arm64 install ok installed;libfmt-dev amd64 install ok installed|yes"
  "libfmt-dev|libfmt-dev amd64 deinstall ok config-files|no"
  "libfmt-dev||no"
  "nlohmann-json3-dev|nlohmann-json3-dev all install ok installed|yes"
  "libfmt-dev:arm64|libfmt-dev amd64 install ok installed|no"
  "libfmt-dev:arm64|libfmt-dev arm64 install ok installed|yes"
  "libjack-dev:arm64|libjack-dev arm64 unpacked ok half-installed|no"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name have want <<<"$row"
  tr ';' '\n' <<<"$have" >"$FAKE_DPKG"
  got=no
  dd_installed "$name" && got=yes
  [ "$got" = "$want" ] || fail "dd_installed $name with [$have]: $got, expected $want"
done

# dd_apt_install installs only the names that are missing for their architecture.
printf '%s\n' "libfmt-dev arm64 install ok installed" "libsdl2-dev arm64 install ok installed" \
  "libsdl2-dev amd64 install ok installed" >"$FAKE_DPKG"
: >"$FAKE_LOG"
dd_apt_install libfmt-dev libsdl2-dev libsdl2-dev:arm64 2>/dev/null
grep -qx 'apt-get .* install -y -qq --no-install-recommends libfmt-dev' "$FAKE_LOG" ||
  fail "dd_apt_install: expected an install of libfmt-dev alone, apt-get saw: $(cat "$FAKE_LOG")"

# scripts/setup: every package present natively but libfmt-dev, which only arm64 has.
export FAKE_DPKG_DEFAULT=1
echo "libfmt-dev arm64 install ok installed" >"$FAKE_DPKG"
: >"$FAKE_LOG"
"$repo/scripts/setup" >/dev/null
grep -qx 'apt-get install -y -qq --no-install-recommends libfmt-dev' "$FAKE_LOG" ||
  fail "setup: expected an install of libfmt-dev alone, apt-get saw: $(cat "$FAKE_LOG")"
echo "libfmt-dev amd64 install ok installed" >"$FAKE_DPKG"
: >"$FAKE_LOG"
out=$("$repo/scripts/setup")
[ -z "$out" ] && [ ! -s "$FAKE_LOG" ] || fail "setup with everything present: printed [$out], apt-get saw: $(cat "$FAKE_LOG")"

finish "installed packages"
