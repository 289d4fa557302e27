#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a Firebird server on
# 127.0.0.1 for the tests that need one, and runs CTest. Extra arguments go to ctest
# (for example -R esquema).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
bash scripts/setup.sh --pruebas
bash scripts/build.sh

if [[ $EUID -eq 0 ]]; then
  # shellcheck source=fbserver.sh
  source scripts/fbserver.sh start
  trap 'bash "$raiz/scripts/fbserver.sh" stop' EXIT
else
  echo "test: sin permisos de root no se inicia el servidor Firebird; se omiten sus pruebas"
fi

if [[ ${INVENTARIO_SANITIZAR:-OFF} == ON ]]; then
  # Leaks are the libraries' own (Qt, fontconfig, the Firebird engine keep caches until
  # exit); any other report ends the test program with a failure.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

cd "${INVENTARIO_BUILD:-$raiz/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 "$@"
