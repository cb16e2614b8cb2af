# Asks dpkg whether a package is installed. Source this file; it defines functions only.
#   dd_installed PKG        true when PKG is installed for this machine's own architecture (or is
#                           Architecture: all); PKG:ARCH asks for that architecture's copy instead

# A bare name in dpkg-query also matches another architecture's copy (libfmt-dev:arm64 after
# scripts/arm64), which does not serve the native build; so the architecture is checked here.
dd_installed() {
  local name=${1%%:*} arch=${1#*:} found
  [ "$arch" != "$1" ] || arch=$(dpkg --print-architecture)
  found=$(dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null) || return 1
  grep -qxE "($arch|all) install ok installed" <<<"$found"
}
