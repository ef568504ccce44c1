# Sourced by the build scripts: compiler cache set up so that a clone in any folder hits the
# same cache (paths are taken relative to the clone, and the build folder's name is not hashed).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,locale,system_headers
export CCACHE_COMPILERCHECK=content
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
# GOX_JOBS limits how many compile and test jobs run at once (default: every core).
jobs=${GOX_JOBS:-$(nproc)}
