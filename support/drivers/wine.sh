# shellcheck shell=bash
# The environment of every wine run of the Windows build and its tests: the
# wine prefix given, no debug output, and no .NET or HTML engine (wine would
# otherwise offer to download them). Sourced as `source support/drivers/wine.sh PREFIX`
# by the scripts that run wine, or run as `bash support/drivers/wine.sh PREFIX
# COMMAND...`, as the cross build's test emulator (mingw-w64-x86_64.cmake)
# does, to run COMMAND in it.
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  shift
  exec "$@"
fi
