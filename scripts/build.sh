#!/usr/bin/env bash
# Configures and builds into ./build (or $INVENTARIO_BUILD). The programs land in build/bin.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${INVENTARIO_BUILD:-$raiz/build}
# shellcheck source=cache.sh
source "$raiz/scripts/cache.sh"
# INVENTARIO_WERROR=ON: warnings are errors; INVENTARIO_SANITIZAR=ON: AddressSanitizer and
# UndefinedBehaviorSanitizer (use another build folder for it).
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
  -DINVENTARIO_WERROR=${INVENTARIO_WERROR:-OFF} -DINVENTARIO_SANITIZAR=${INVENTARIO_SANITIZAR:-OFF} \
  -DINVENTARIO_BENCH=${INVENTARIO_BENCH:-ON} >/dev/null
cmake --build "$build" -j"$(nproc)"
