#!/usr/bin/env bash
# Builds the Debian package of the program into ./paquete (or $INVENTARIO_PAQUETE):
# a Release build without tests or benchmarks in build-paquete, then cpack. Prints the
# package's path.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${INVENTARIO_BUILD_PAQUETE:-$raiz/build-paquete}
destino=${INVENTARIO_PAQUETE:-$raiz/paquete}
bash "$raiz/scripts/setup.sh" --paquete
# shellcheck source=cache.sh
source "$raiz/scripts/cache.sh"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DINVENTARIO_BENCH=OFF -DINVENTARIO_WERROR=${INVENTARIO_WERROR:-OFF} >/dev/null
cmake --build "$build" -j"$(nproc)"
mkdir -p "$destino"
(cd "$build" && cpack -G DEB -B "$destino" >/dev/null)
rm -rf "$destino/_CPack_Packages"
ls "$destino"/inventario_*.deb
