#!/usr/bin/env bash
# Configures and builds into ./build (or $INVENTARIO_BUILD). The programs land in build/bin.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${INVENTARIO_BUILD:-$raiz/build}
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"$(nproc)"
