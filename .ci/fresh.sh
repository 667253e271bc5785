#!/usr/bin/env bash
# CI: the README's first two commands on a fresh machine. Makes a minimal
# Debian 12 root (debootstrap --variant=minbase bookworm) in a scratch
# folder, from the Debian mirror this machine's apt sources name, mounts
# /proc, /sys, /dev and /dev/pts in it (the pseudo-terminal tests need
# them), adds git, clones this checkout's HEAD there, and runs as root the
# two commands that README.md gives, read from the clone's README.md: the
# first fed the answers of tests/inputs/run_dialogue.in, which must end in
# the year's report, the second with all its tests passing. Unmounts and
# removes the root afterwards, also when a step fails. Runs as root.
# TMPDIR names the folder for the scratch root (default /var/tmp; the root
# takes about 1 GB).
#
# usage: fresh.sh                 the whole step
#        fresh.sh make-root DIR   only debootstrap, into DIR/root (DIR made
#                                 by mktemp -d), so that .ci/run can make the
#                                 root in the background while other steps
#                                 run; DIR/made marks it done
#        fresh.sh DIR             the rest of the step, in the root that
#                                 make-root made in DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
start=$SECONDS

fail() {
  echo "fresh: FAILED: $*" >&2
  exit 1
}
[ "$(id -u)" = 0 ] || fail "needs root (debootstrap, mount and chroot)"

# shellcheck source=/dev/null
source scripts/install.sh
install_missing debootstrap git
# shellcheck source=/dev/null
source .ci/readme.sh
# shellcheck source=/dev/null # scripts/measure.sh, checked on its own
source scripts/measure.sh

# The first mirror of bookworm itself (not of its security updates) in
# this machine's apt sources, in the deb822 form or the one-line form.
mirror() {
  local sources=/etc/apt/sources.list.d/debian.sources
  if [ -f "$sources" ]; then
    awk '
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { if (uris != "" && bookworm) { print uris; exit } uris = ""; bookworm = 0; next }
      tolower($1) == "uris:" { uris = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == "bookworm") bookworm = 1 }
      END { if (uris != "" && bookworm) print uris }' "$sources" | head -n 1
  fi
  local list
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+bookworm[[:space:]].*/\2/p' "$list"
  done
}
url=$(mirror | head -n 1) || true
[ -n "$url" ] || fail "no bookworm mirror in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list"

mode=step
case "${1:-}" in
  make-root) mode=make-root scratch=$2 ;;
  "") scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/torubaniku-fresh.XXXXXX") ;;
  *) mode=made scratch=$1 ;;
esac
root=$scratch/root
# Everything mounted in the root, innermost first: ours, and any that
# debootstrap left when it was stopped half-way.
mounted() {
  awk -v root="$root/" 'index($2 "/", root) == 1 { print $2 }' /proc/self/mounts | sort -r
}
cleanup() {
  local m busy=0
  for m in $(mounted); do
    umount "$m" 2>/dev/null || umount --lazy "$m" || true
    if mountpoint -q "$m"; then busy=1; fi
  done
  # Never remove anything while a folder of the host is still mounted in it.
  if [ "$busy" = 1 ]; then
    echo "fresh: $scratch still has mounts; not removed" >&2
  else
    rm -rf --one-file-system "$scratch"
  fi
}

# `fresh.sh DIR cleanup-only`: .ci/run's way to remove a root that no step
# used (a step before this one failed).
if [ "${2:-}" = cleanup-only ]; then
  cleanup
  exit 0
fi

make_root() {
  debootstrap --variant=minbase bookworm "$root" "$url" >"$scratch/debootstrap.log" 2>&1 &&
    touch "$scratch/made"
}
if [ "$mode" = make-root ]; then
  make_root
  exit
fi
trap cleanup EXIT

echo "== fresh machine: debootstrap --variant=minbase bookworm from $url"
if [ "$mode" = step ]; then make_root || true; fi
if [ ! -f "$scratch/made" ]; then
  tail -n 20 "$scratch/debootstrap.log" >&2 || true
  fail "debootstrap"
fi
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
if [ "$mode" = made ]; then
  echo "root made while the other steps ran"
else
  echo "root made in $((SECONDS - start)) s"
fi

# A command in the root, as root, with the environment of a new login
# there rather than this machine's.
in_root() {
  env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    chroot "$root" /bin/bash -c "$1"
}
in_root 'export DEBIAN_FRONTEND=noninteractive &&
  apt-get update -q && apt-get install -y -q --no-install-recommends git' >"$scratch/git.log" 2>&1 || {
  tail -n 20 "$scratch/git.log" >&2
  fail "cannot install git in the root"
}
git bundle create "$root/root/checkout.bundle" HEAD 2>/dev/null
in_root 'cd /root && git -c advice.detachedHead=false clone -q checkout.bundle torubaniku'
clone=$root/root/torubaniku
echo "git added and the checkout cloned, at $((SECONDS - start)) s"

program=$(readme_command "Build and run the program" "$clone/README.md")
tests=$(readme_command "Build and run the tests with g++" "$clone/README.md")

echo "== fresh machine, the README's first command, fed tests/inputs/run_dialogue.in:"
echo "   $program"
step=$SECONDS
status=0
in_root "cd /root/torubaniku && { $program; }" <"$clone/tests/inputs/run_dialogue.in" \
  >"$scratch/program.out" 2>&1 || status=$?
if [ "$status" != 0 ] || ! tbk_check_report "$scratch/program.out"; then
  tail -n 40 "$scratch/program.out" >&2
  fail "the README's first command exited with status $status"
fi
tail -n 3 "$scratch/program.out"
echo "first command: the year's report, in $((SECONDS - step)) s"

echo "== fresh machine, the README's second command:"
echo "   $tests"
step=$SECONDS
status=0
in_root "cd /root/torubaniku && { $tests; }" </dev/null >"$scratch/tests.out" 2>&1 || status=$?
if [ "$status" != 0 ] || ! grep -q '^100% tests passed' "$scratch/tests.out"; then
  tail -n 40 "$scratch/tests.out" >&2
  fail "the README's second command exited with status $status"
fi
grep 'tests passed' "$scratch/tests.out"
echo "second command: all tests passed, in $((SECONDS - step)) s"
echo "fresh machine step: $((SECONDS - start)) s"
