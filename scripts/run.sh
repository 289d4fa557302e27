#!/usr/bin/env bash
# Runs the program on the embedded demo installation: installs what is missing, builds,
# creates the demo (in $INVENTARIO_DEMO, by default ~/.local/share/inventario/demo) the
# first time, and opens the program signed in as ADMIN to the demo company NOR.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
bin=${INVENTARIO_BUILD:-$raiz/build}/bin

demo=${INVENTARIO_DEMO:-${XDG_DATA_HOME:-$HOME/.local/share}/inventario/demo}
# The demo's machine-wide settings ("Directorio") live inside the demo, not in /etc.
export XDG_CONFIG_DIRS="$demo/xdg"
if [[ ! -f $demo/conexion.cfg ]]; then
  mkdir -p "$demo/xdg"
  # A demo that never finished is ours to replace.
  "$bin/inventario-instalar" crear --carpeta "$demo" --demo --reemplazar
else
  # A demo made by an earlier build is brought to this build's schema, keeping its data.
  "$bin/inventario-instalar" actualizar --carpeta "$demo" >/dev/null
fi

programa=("$bin/inventario" "$demo" ADMIN demo NOR)
if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  echo "run: no hay pantalla (DISPLAY); el programa corre en una pantalla virtual (Xvfb)"
  exec xvfb-run -a "${programa[@]}"
fi
exec "${programa[@]}"
