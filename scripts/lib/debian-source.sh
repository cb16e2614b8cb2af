# Helpers for builds that need libraries compiled from Debian's source packages (scripts/arm64,
# scripts/web). Source this file; it defines functions only.
#   dd_sudo                      prefix for commands that need root ("" when root)
#   dd_apt_install PKG...        installs with apt-get after checking its plan removes nothing
#   dd_enable_deb_src            adds Debian's deb-src lines when apt has none
#   dd_debian_source PKG DIR     unpacks the source of PKG (the version apt offers) under DIR,
#                                printing the unpacked folder; cached across runs
#   dd_build_bullet PREFIX BUILD JOBS CMAKE...
#                                builds Bullet's three scalar libraries from Debian's source with
#                                -ffp-contract=off and installs them (and the headers) into PREFIX;
#                                CMAKE is the configure command (`cmake --toolchain F`, `emcmake cmake`)

dd_sudo() { if [ "$(id -u)" -ne 0 ]; then echo sudo; fi; }

# Installs only what is missing, after a dry run: a plan that removes a package is refused, so
# that installing another architecture's libraries cannot take the build machine's away.
dd_apt_install() {
  local missing=() p sudo plan
  sudo=$(dd_sudo)
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  plan=$(apt-get -s install --no-install-recommends "${missing[@]}")
  if grep -q '^Remv' <<<"$plan"; then
    echo "refusing: installing ${missing[*]} would remove packages:"
    grep '^Remv' <<<"$plan"
    return 1
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The machine's own Debian mirrors, as source lines too (deb822 files and a classic sources.list).
dd_enable_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  local sudo list=/etc/apt/sources.list.d/dunkdash-deb-src
  sudo=$(dd_sudo)
  echo "enabling Debian's source packages ($list.*)" >&2
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    # the paragraphs signed with Debian's archive key: Debian's own mirrors, not third parties'
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /debian-archive-keyring/' /etc/apt/sources.list.d/*.sources |
      grep -v '^#' | sed 's/^Types:.*/Types: deb-src/' | $sudo tee "$list.sources" >/dev/null
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee "$list.list" >/dev/null
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

dd_debian_source() {
  local pkg=$1 dir=$2 version folder
  version=$(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ {print $2; exit}')
  if [ -z "$version" ]; then
    dd_enable_deb_src
    version=$(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2; exit}')
  fi
  folder="$dir/$pkg-$version"
  if [ ! -f "$folder/.unpacked" ]; then
    rm -rf "$folder" && mkdir -p "$folder"
    (cd "$folder" && apt-get source -qq "$pkg=$version" >/dev/null 2>&1)
    touch "$folder/.unpacked"
  fi
  # apt-get source unpacks into one folder named after the upstream version
  find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

dd_build_bullet() {
  local prefix=$1 build=$2 jobs=$3 src lib
  shift 3
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return 0
  src=$(dd_debian_source bullet build/deps/src)
  echo "building Bullet into $prefix from $src"
  "$@" -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$build" --parallel "$jobs" --target LinearMath BulletCollision BulletDynamics >/dev/null
  for lib in LinearMath BulletCollision BulletDynamics; do cmake --install "$build/src/$lib" >/dev/null; done
  cp "$src"/src/*.h "$prefix/include/bullet/"  # the two headers that include the rest
}
