# The layout check of scripts/test. Source this file; it defines functions only.
#   dd_check_format JOBS     fails, naming the files and the command that fixes them, when a C++
#                            file of the checkout (tracked or new) differs from .clang-format

dd_check_format() {
  local jobs=$1 files
  files=$(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
    xargs -0 -r -P "$jobs" -n 20 clang-format --dry-run 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
  [ -z "$files" ] && return 0
  echo "these files differ from .clang-format; lay them out with:"
  echo "  clang-format -i" $files
  return 1
}
