#!/usr/bin/env bash
# Renders the program's icons from their drawings (recursos/iconos/*.svg) into the PNG sizes
# the desktop menus and the windows use. The PNGs are kept in the tree: run this after
# changing a drawing (needs rsvg-convert, from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../recursos/iconos"
for n in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$n" -h "$n" inventario.svg -o "inventario-$n.png"
done
rsvg-convert -w 96 -h 96 proveedor.svg -o proveedor-96.png
