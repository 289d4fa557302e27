#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every tracked .cpp, one process per
# core, with the flags of the build's compile_commands.json (./build or $INVENTARIO_BUILD,
# built first if it has none). Changes nothing; fails listing each finding once.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
build=${INVENTARIO_BUILD:-$raiz/build}
if ! command -v clang-tidy >/dev/null; then
  echo "revision: falta clang-tidy (lo instala scripts/setup.sh --pruebas)" >&2
  exit 1
fi
# The sources include files the build generates (moc, ui), so a configured tree is not
# enough.
[[ -f $build/compile_commands.json ]] || bash scripts/build.sh
build=$(cd "$build" && pwd)

mapfile -t archivos < <(git ls-files '*.cpp')
# Without its entry clang-tidy would check a file with guessed flags.
faltan=()
for a in "${archivos[@]}"; do
  grep -qF "\"$raiz/$a\"" "$build/compile_commands.json" || faltan+=("$a")
done
if ((${#faltan[@]})); then
  echo "revision: $build/compile_commands.json no tiene estos archivos (compile con scripts/build.sh):" >&2
  printf '  %s\n' "${faltan[@]}" >&2
  exit 1
fi

salida=$(mktemp -d)
trap 'rm -rf "$salida"' EXIT
# A file found clean is not checked again while nothing clang-tidy would see has changed:
# its key hashes the checks, clang-tidy's version, the file's compile command and the file
# as the preprocessor expands it with comments (every header it includes, NOLINTs kept),
# with this clone's folder taken out so that another clone of the same tree hits it.
# INVENTARIO_REVISION_CACHE=off checks everything.
cache=${INVENTARIO_REVISION_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/inventario-revision}
[[ $cache == off ]] || mkdir -p "$cache"
base=$( (clang-tidy --version; cat .clang-tidy) | sha256sum | cut -d' ' -f1)
export build salida cache base raiz
# One output file per source; a failed run leaves a .fallo beside it, a cache hit a .cache.
# shellcheck disable=SC2016 # expanded by the inner bash
printf '%s\0' "${archivos[@]}" | xargs -0 -n1 -P"$(nproc)" bash -c '
  f=$salida/${1//\//_}
  clave=""
  if [[ $cache != off ]]; then
    orden=$(jq -r --arg a "$raiz/$1" ".[] | select(.file == \$a) | .command" "$build/compile_commands.json" | head -n1)
    # The same command, preprocessing only, to standard output.
    pre=$(sed -E "s/ -o [^ ]+ / /; s/ -c / /" <<<"$orden")
    clave=$( { echo "$base"; echo "${orden//$raiz/@}";
      (cd "$build" && eval "$pre -E -P -C -o -") 2>&1 | sed "s|$raiz|@|g"; } | sha256sum | cut -d" " -f1)
    if [[ -e $cache/$clave ]]; then touch "$f.cache"; exit 0; fi
  fi
  if clang-tidy -p "$build" --quiet "$1" >"$f.txt" 2>&1; then
    [[ -z $clave ]] || touch "$cache/$clave"
  else
    touch "$f.fallo"
  fi' _
aciertos=$(find "$salida" -name '*.cache' | wc -l)

mapfile -t fallidos < <(find "$salida" -name '*.fallo' | sort)
if ((${#fallidos[@]} == 0)); then
  echo "revision: ${#archivos[@]} archivos sin hallazgos ($aciertos ya revisados sin cambios)"
  exit 0
fi

# A header's finding comes once from every file that includes it, and through the include
# links of the build as well as the tree: paths are made relative to the tree and each
# finding (its line and the notes and code under it) is printed once.
textos=("${fallidos[@]/%.fallo/.txt}")
awk -v raiz="$raiz/" -v enlaces="$build/include/" '
  function relativa(linea,   resto) {
    if (index(linea, enlaces) == 1) {
      resto = substr(linea, length(enlaces) + 1)
      return substr(resto, index(resto, "/") + 1)
    }
    if (index(linea, raiz) == 1)
      return substr(linea, length(raiz) + 1)
    return linea
  }
  FNR == 1 { nuevo = 1 }
  /^[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated\.$/ { next }
  /^Error while processing / { next }
  {
    linea = relativa($0)
    if (linea ~ /^[^ ]+:[0-9]+:[0-9]+: (warning|error): /) {
      nuevo = !(linea in vistos)
      vistos[linea] = 1
      if (nuevo) { lista[++n] = linea }
    }
    if (nuevo) { detalle = detalle linea "\n" }
  }
  END {
    if (n == 0) {
      # clang-tidy failed without a finding (a crash, a bad configuration): show it all.
      printf "%s", detalle
      print "revision: clang-tidy falló sin hallazgos"
      exit
    }
    printf "%s\n", detalle
    print "revision: " n " hallazgos de .clang-tidy (corrija, o NOLINT(check) con la razón si es un falso positivo):"
    for (i = 1; i <= n; ++i) print "  " lista[i]
  }' "${textos[@]}" >&2
exit 1
