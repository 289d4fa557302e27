#!/usr/bin/env bash
# Checks the naming rules clang-tidy cannot: fails listing each breach.
# - The Tf/TF/Tdm prefixes belong to the system's own windows and data modules (the list
#   below); each of those classes is defined alone in a header named after it, less the
#   prefix, in lower case (Tfentrada in entrada.h, Tdmctrinv in dmctrinv.h).
# - One string-literal style: u"..."_s in sources. A header, which must not pull a
#   using-directive into the files that include it, writes QStringLiteral.
set -euo pipefail
cd "$(dirname "$0")/.."
sistema=" TFBuscarticulos Tdmctrinv Tfacceso Tfacercade Tfbodegas Tfbuscremi Tfchaterror
  Tfcodigosbarrart Tfconsinven Tfconsinvendet Tfconteo Tfdevolucion Tfdm TfdmArt TfdmInv
  Tfdmcar Tfdmcja Tfdmcrm Tfdmcxp Tfdmfact Tfdmimport Tfdmter Tfentrada Tfmensaje
  Tfmenserror Tfmovinven Tfoperarios Tfpreginterfaz Tfprincipal Tfsalida Tfvalviaje "
sistema=$(tr -s ' \n' ' ' <<<"$sistema")
fallos=()
declare -A porArchivo=()
while IFS=: read -r archivo _ linea; do
  clase=$(sed -E 's/^(class|struct) +([A-Za-z0-9_]+).*/\2/' <<<"$linea")
  if [[ $sistema != *" $clase "* ]]; then
    fallos+=("$archivo: $clase lleva el prefijo de las clases del sistema sin ser una de ellas")
    continue
  fi
  esperado=$(sed -E 's/^T(f|F)?//' <<<"$clase" | tr '[:upper:]' '[:lower:]').h
  [[ $(basename "$archivo") == "$esperado" ]] ||
    fallos+=("$archivo: $clase va en un archivo $esperado")
  porArchivo[$archivo]+="$clase "
done < <(git grep -nE '^(class|struct) +T(f|F|dm)[A-Za-z0-9_]*( |$)' -- '*.h' '*.cpp' |
  grep -vE '^[^:]+:[0-9]+:(class|struct) +[A-Za-z0-9_]+;')
for archivo in "${!porArchivo[@]}"; do
  read -ra clases <<<"${porArchivo[$archivo]}"
  ((${#clases[@]} == 1)) || fallos+=("$archivo: una clase del sistema por archivo (${clases[*]})")
done
while IFS= read -r hallazgo; do
  fallos+=("$hallazgo: literales como u\"...\"_s")
done < <(git grep -nE 'QStringLiteral|QLatin1String\("' -- '*.cpp' | cut -d: -f1,2)
if ((${#fallos[@]})); then
  echo "nombres:" >&2
  printf '  %s\n' "${fallos[@]}" >&2
  exit 1
fi
echo "nombres: en orden"
