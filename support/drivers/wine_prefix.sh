#!/usr/bin/env bash
# The wine prefix of a Windows build tree, as the fixture of its tests:
#   wine_prefix.sh start PREFIX WINE   makes the prefix (once) and starts one
#                                      wine session that outlives each test
#   wine_prefix.sh stop PREFIX WINE    ends that session
# The session's background processes (services, devices) inherit the
# standard handles of the program that starts the session, and would keep a
# test's output open and write into it: started here, they have nothing but
# /dev/null. Exits 77 (skipped) when wine is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
action=$1 prefix=$2 wine=${3:-}
if [ -z "$wine" ] || ! [ -x "$wine" ]; then
  echo "skipped: wine is missing (apt-get install wine wine64)"
  exit 77
fi
wineserver=$(dirname "$wine")/wineserver64
[ -x "$wineserver" ] || wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
# shellcheck source=/dev/null
source "$here/../../support/drivers/wine.sh" "$prefix"

case $action in
  start)
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    if [ ! -f "$prefix/system.reg" ]; then
      echo "making the wine prefix $prefix"
      "$wine" wineboot --init </dev/null >/dev/null 2>&1
      "$wineserver" -w
    fi
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1
    echo "wine session started in $prefix"
    ;;
  stop)
    "$wineserver" -k 2>/dev/null || true
    echo "wine session ended"
    ;;
  *)
    echo "usage: wine_prefix.sh start|stop PREFIX WINE" >&2
    exit 2
    ;;
esac
