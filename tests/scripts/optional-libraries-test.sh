#!/usr/bin/env bash
# A build without tests or benchmarks configures where GoogleTest and Google Benchmark are not
# there at all (scripts/arm64 installs no arm64 Google Benchmark): CMake is told that neither
# exists, so this machine's own copies cannot stand in.
#   optional-libraries-test.sh CMAKE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmake=${1:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! "$cmake" -S "$here/../.." -B "$tmp/build" -DDD_BENCH=OFF -DDD_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_MAKE_PROGRAM="$(command -v make)" >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  echo "FAIL: a build without tests and benchmarks needs GoogleTest or Google Benchmark"
  exit 1
fi
echo "optional libraries: configured without GoogleTest and Google Benchmark"
