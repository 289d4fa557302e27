#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format.
#   scripts/formato.sh              formats every tracked .cpp and .h in place
#   scripts/formato.sh --comprobar  changes nothing; fails listing the files that differ, and
#                                   the breaches of the naming rules (scripts/nombres.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t archivos < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --comprobar ]]; then
  mal=()
  for a in "${archivos[@]}"; do
    clang-format --dry-run -Werror "$a" >/dev/null 2>&1 || mal+=("$a")
  done
  if ((${#mal[@]})); then
    echo "formato: estos archivos no siguen .clang-format (corrija con scripts/formato.sh):" >&2
    printf '  %s\n' "${mal[@]}" >&2
    exit 1
  fi
  echo "formato: ${#archivos[@]} archivos en orden"
  bash scripts/nombres.sh
else
  clang-format -i "${archivos[@]}"
fi
