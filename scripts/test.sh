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

cd "${INVENTARIO_BUILD:-$raiz/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 "$@"
