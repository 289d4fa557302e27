#!/usr/bin/env bash
# Builds the Debian package and tries it on this machine as an administrator would: lintian,
# install (pulling its dependencies), install again over itself, the installed tool's help,
# a demo installation made with the installed tool, the installed program started once under
# a virtual screen (it must reach its main window and close cleanly), and removal.
# Needs root (it installs the package). Leaves the machine without the package.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
deb=$(bash "$raiz/scripts/paquete.sh" | tail -n1)
echo "paquete: $deb"

sudo=""
[[ $EUID -ne 0 ]] && sudo=sudo
# Errors fail the check; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
$sudo dpkg -i "$deb" >/dev/null
for programa in /usr/bin/inventario /usr/bin/inventario-instalar /usr/share/applications/inventario.desktop \
  /usr/share/icons/hicolor/48x48/apps/inventario.png /usr/share/icons/hicolor/scalable/apps/inventario.svg \
  /usr/share/man/man1/inventario.1.gz /usr/share/man/man1/inventario-instalar.1.gz \
  /lib/systemd/system/inventario-respaldo.service /lib/systemd/system/inventario-respaldo.timer; do
  [[ -e $programa ]] || { echo "falta $programa" >&2; exit 1; }
done
# The daily backup waits for the administrator: the package does not enable its timer.
[[ ! -e /etc/systemd/system/timers.target.wants/inventario-respaldo.timer ]] ||
  { echo "el paquete activó inventario-respaldo.timer" >&2; exit 1; }

inventario-instalar --help | grep -q "Uso: inventario-instalar"
# The machine-wide settings stay out of /etc for the check.
export XDG_CONFIG_DIRS="$trabajo/xdg" HOME="$trabajo/casa"
mkdir -p "$XDG_CONFIG_DIRS" "$HOME"
inventario-instalar crear --carpeta "$trabajo/demo" --demo
grep -q "Directorio" "$XDG_CONFIG_DIRS/VEXA/Tramvel2026.conf"
INVENTARIO_SALIR_AL_ESTAR_LISTO=1 timeout 120 xvfb-run -a inventario "$trabajo/demo" ADMIN demo NOR
echo "paquete: el programa instalado llegó a su ventana principal y se cerró"

$sudo dpkg -r inventario >/dev/null
for programa in /usr/bin/inventario /usr/bin/inventario-instalar /usr/share/applications/inventario.desktop; do
  [[ ! -e $programa ]] || { echo "quedó $programa" >&2; exit 1; }
done
echo "paquete: instalado, reinstalado y retirado sin errores"
