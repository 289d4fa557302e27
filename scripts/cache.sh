# Sourced by the scripts that compile.
# The compiler cache (ccache, when installed) is shared by every clone on the machine: paths
# under the tree are hashed relative to it and the working folder is left out, so a fresh
# clone elsewhere hits what another compiled. 10 GB holds several build kinds.
export CCACHE_BASEDIR="$raiz" CCACHE_NOHASHDIR=true
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
if command -v ccache >/dev/null; then ccache --max-size=10G >/dev/null; fi
