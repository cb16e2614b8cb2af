#!/usr/bin/env bash
# The build finds Bullet where only its three libraries were built (BULLET_ROOT, as scripts/arm64
# builds it: no BulletSoftBody) and the machine has no Bullet package for that architecture; the
# system paths are left out so that this machine's own Bullet cannot stand in.
#   bullet-find-test.sh CMAKE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmake=${1:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/bullet
mkdir -p "$root/include/bullet" "$root/lib"
touch "$root/include/bullet/btBulletCollisionCommon.h" "$root/include/bullet/btBulletDynamicsCommon.h"
for lib in BulletDynamics BulletCollision LinearMath; do touch "$root/lib/lib$lib.a"; done
# A project that configures only cmake/Bullet.cmake and writes what dd_bullet links and includes.
mkdir -p "$tmp/project"
cat >"$tmp/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.25)
project(bullet_find NONE)
include(${DD_SOURCE_DIR}/cmake/Bullet.cmake)
get_target_property(libs dd_bullet INTERFACE_LINK_LIBRARIES)
get_target_property(includes dd_bullet INTERFACE_INCLUDE_DIRECTORIES)
file(WRITE ${CMAKE_BINARY_DIR}/found.txt "${libs};${includes}")
PROJECT

if ! "$cmake" -S "$tmp/project" -B "$tmp/build" -DDD_SOURCE_DIR="$here/../.." -DBULLET_ROOT="$root" \
  -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF \
  -DCMAKE_MAKE_PROGRAM="$(command -v make)" >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  echo "FAIL: Bullet's three libraries under BULLET_ROOT were not enough"
  exit 1
fi
want="$root/lib/libBulletDynamics.a;$root/lib/libBulletCollision.a;$root/lib/libLinearMath.a;$root/include/bullet"
if [ "$(cat "$tmp/build/found.txt")" != "$want" ]; then
  echo "FAIL: dd_bullet is [$(cat "$tmp/build/found.txt")], expected [$want]"
  exit 1
fi
echo "bullet find: the three libraries under BULLET_ROOT"
