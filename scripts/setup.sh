#!/usr/bin/env bash
# Installs from Debian's archive what building, running and testing need. Installs only
# what is missing, so it is cheap to run every time.
#   scripts/setup.sh            what the program needs to build and run
#   scripts/setup.sh --pruebas  also the Firebird server and tools the test suite uses
#   scripts/setup.sh --paquete  also what building and checking the Debian package uses
set -euo pipefail

paquetes=(cmake g++ make ccache qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libqt6sql6-ibase firebird3.0-server-core
  firebird3.0-utils firebird-dev xvfb xauth)
[[ ${1:-} == --pruebas ]] && paquetes+=(firebird3.0-server libreoffice-calc-nogui poppler-utils clang-format
  clang-tidy jq openssl pulseaudio)
[[ ${1:-} == --paquete ]] && paquetes+=(dpkg-dev lintian)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
((${#faltan[@]})) || exit 0

sudo=""
[[ $EUID -ne 0 ]] && sudo=sudo
echo "setup: instalando ${faltan[*]}"
if [[ " ${faltan[*]} " == *" firebird3.0-server "* ]]; then
  # The package asks for a SYSDBA password; the test script sets its own at every start.
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $(head -c 24 /dev/urandom | base64 | tr -dc A-Za-z0-9)" |
    $sudo debconf-set-selections
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}" >/dev/null
