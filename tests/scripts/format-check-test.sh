#!/usr/bin/env bash
# scripts/test's layout check: a C++ file that differs from .clang-format, tracked or new, fails
# it with the command that fixes it; ignored files (build outputs) do not count.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source "$repo/scripts/lib/format.sh"

cd "$tmp"
git init -q .
cp "$repo/.clang-format" .
echo "/build/" >.gitignore
mkdir -p src build
printf 'int f() { return 1; }\n' >src/good.cpp
printf 'int  g( ){return 2;}\n' >build/ignored.cpp
git add .clang-format .gitignore src/good.cpp
dd_check_format 2 >out.txt || fail "formatted files only: $(cat out.txt)"

printf 'int  g( ){return 2;}\n' >src/tracked.cpp
git add src/tracked.cpp
printf 'struct  S{int a;};\n' >src/new.h
if dd_check_format 2 >out.txt; then fail "two files differ, the check passed"; fi
grep -qx '  clang-format -i src/new.h src/tracked.cpp' out.txt || fail "expected the fixing command: $(cat out.txt)"

# the command it prints is the fix
eval "$(sed -n 's/^  clang-format -i/clang-format -i/p' out.txt)"
dd_check_format 2 >out.txt || fail "after the printed command: $(cat out.txt)"

finish "format check"
