#!/usr/bin/env bash
# A fresh machine: a minimal Debian 12 root (debootstrap --variant=minbase
# bookworm) in a scratch folder, from the Debian mirror this machine's apt
# sources name, with /proc, /sys, /dev and /dev/pts mounted in it (the
# pseudo-terminal tests need them) and git added. In it:
#   - the README's first two commands, read from README.md of a clone of this
#     checkout's HEAD, run as root: the first fed the answers of
#     tests/inputs/run_dialogue.in, which must end in the year's report, the
#     second with all its tests passing;
#   - the .deb installed with apt-get, run from PATH, and removed
#     (install-deb below).
# Runs as root (debootstrap, mount and chroot); as another user, or without
# debootstrap, it says so and exits 77 (skipped). TMPDIR names the folder for
# the scratch root (default /var/tmp; the root takes about 1 GB).
#
# usage: fresh.sh                          the README's commands in a root of
#                                          its own, removed afterwards
#        fresh.sh make-root STATE          makes the root; STATE (a file)
#                                          keeps its folder's name for the
#                                          modes below (the package build's
#                                          tests: a fixture)
#        fresh.sh readme STATE             the README's two commands in it
#        fresh.sh install-deb STATE DEB    the .deb installed with apt-get,
#                                          run and removed in it
#        fresh.sh remove-root STATE        unmounts and removes it
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
start=$SECONDS

fail() {
  echo "fresh: FAILED: $*" >&2
  exit 1
}
skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "the fresh root needs root (debootstrap, mount and chroot)"

# shellcheck source=/dev/null
source support/lib/install_missing.sh
install_missing debootstrap git || skip "debootstrap and git are missing"
# shellcheck source=/dev/null
source .ci/readme.sh
# shellcheck source=/dev/null # support/lib/measure.sh, checked on its own
source support/lib/measure.sh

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

mode=${1:-step}
state=${2:-}
case $mode in
  step) scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/torubaniku-fresh.XXXXXX") ;;
  make-root | readme | install-deb | remove-root)
    [ -n "$state" ] || fail "usage: fresh.sh $mode STATE"
    if [ "$mode" = make-root ]; then
      # A root left by a run that was stopped half-way goes first.
      if [ -s "$state" ]; then bash "$here/fresh.sh" remove-root "$state"; fi
      scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/torubaniku-fresh.XXXXXX")
    else
      [ -s "$state" ] || fail "no root made (fresh.sh make-root $state)"
      scratch=$(cat "$state")
    fi
    ;;
  *) fail "unknown mode $mode (see the usage at the top of .ci/fresh.sh)" ;;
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
    return 1
  fi
  rm -rf --one-file-system "$scratch"
}

if [ "$mode" = remove-root ]; then
  if [ -d "$scratch" ]; then cleanup; fi
  rm -f "$state"
  echo "fresh root $scratch removed"
  exit 0
fi

# A command in the root, as root, with the environment of a new login
# there rather than this machine's.
in_root() {
  env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    chroot "$root" /bin/bash -c "$1"
}

make_root() {
  echo "== fresh machine: debootstrap --variant=minbase bookworm from $url"
  if ! debootstrap --variant=minbase bookworm "$root" "$url" >"$scratch/debootstrap.log" 2>&1; then
    tail -n 20 "$scratch/debootstrap.log" >&2 || true
    fail "debootstrap"
  fi
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  echo "root made in $((SECONDS - start)) s"
  in_root 'export DEBIAN_FRONTEND=noninteractive &&
    apt-get update -q && apt-get install -y -q --no-install-recommends git' >"$scratch/git.log" 2>&1 || {
    tail -n 20 "$scratch/git.log" >&2
    fail "cannot install git in the root"
  }
  echo "git added, at $((SECONDS - start)) s"
}

readme() {
  rm -rf "$root/root/torubaniku" "$root/root/checkout.bundle"
  git bundle create "$root/root/checkout.bundle" HEAD 2>/dev/null
  in_root 'cd /root && git -c advice.detachedHead=false clone -q checkout.bundle torubaniku'
  local clone=$root/root/torubaniku program tests step status
  echo "the checkout cloned, at $((SECONDS - start)) s"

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
}

# The .deb $1 installed with apt-get in the root, as a user would install it:
# on PATH with its manual pages and documents, not loading libstdc++, giving
# its version, and answering the README's sample session with the bytes
# expected (tests/inputs/sample_session_utf8.out), in Shift_JIS and with
# --utf-8; then removed, and gone from PATH.
install_deb() {
  local deb=$1 version printed f
  # shellcheck source=/dev/null
  source .ci/version.sh
  version=$(tbk_version)
  [ -f "$deb" ] || fail "no $deb"
  # shellcheck disable=SC2016 # expanded by dpkg-query, not by a shell
  if in_root 'dpkg-query -W -f="\${Status}" torubaniku 2>/dev/null' | grep -q 'install ok installed'; then
    fail "torubaniku is installed in the root already"
  fi
  cp "$deb" "$root/tmp/torubaniku.deb"
  cp tests/inputs/sample_session.in tests/inputs/sample_session_utf8.out "$root/tmp/"
  echo "== fresh machine: apt-get install $(basename "$deb")"
  in_root 'export DEBIAN_FRONTEND=noninteractive && apt-get install -y -q /tmp/torubaniku.deb' \
    >"$scratch/deb.log" 2>&1 || {
    tail -n 20 "$scratch/deb.log" >&2
    fail "apt-get install of the .deb"
  }
  [ "$(in_root 'command -v torubaniku')" = /usr/bin/torubaniku ] ||
    fail "torubaniku is not /usr/bin/torubaniku on PATH"
  for f in /usr/share/man/man1/torubaniku.1.gz /usr/share/man/ja/man1/torubaniku.1.gz \
    /usr/share/doc/torubaniku/copyright /usr/share/doc/torubaniku/changelog.gz; do
    [ -f "$root$f" ] || fail "the package did not install $f"
  done
  if in_root 'ldd /usr/bin/torubaniku' | grep -q 'libstdc++'; then fail "the packaged program loads libstdc++"; fi
  printed=$(in_root 'torubaniku --version') || fail "torubaniku --version exited $?"
  [ "$printed" = "torubaniku $version" ] || fail "torubaniku --version printed '$printed'"
  echo "torubaniku --version: $printed"
  in_root 'cd /tmp && torubaniku <sample_session.in >sjis' || fail "the dialogue exited $?"
  in_root 'cd /tmp && iconv -f CP932 -t UTF-8 sjis >sjis.utf8' || fail "the output is not Shift_JIS"
  cmp tests/inputs/sample_session_utf8.out "$root/tmp/sjis.utf8" || fail "the dialogue's output differs"
  in_root 'cd /tmp && torubaniku --utf-8 <sample_session.in >utf8' || fail "the --utf-8 dialogue exited $?"
  cmp tests/inputs/sample_session_utf8.out "$root/tmp/utf8" || fail "the --utf-8 dialogue's output differs"
  echo "dialogue from PATH: as expected, in Shift_JIS and with --utf-8"
  in_root 'export DEBIAN_FRONTEND=noninteractive && apt-get remove --purge -y -q torubaniku' \
    >>"$scratch/deb.log" 2>&1 || fail "apt-get remove"
  if in_root 'command -v torubaniku' >/dev/null; then fail "torubaniku is still on PATH after apt-get remove"; fi
  rm -f "$root"/tmp/torubaniku.deb "$root"/tmp/sample_session* "$root"/tmp/sjis* "$root"/tmp/utf8
  echo "the .deb: installed with apt-get, run from PATH, removed"
}

case $mode in
  step)
    trap cleanup EXIT
    make_root
    readme
    ;;
  make-root)
    echo "$scratch" >"$state"
    make_root
    ;;
  readme) readme ;;
  install-deb) install_deb "$(realpath "${3:?usage: fresh.sh install-deb STATE DEB}")" ;;
esac
echo "fresh machine ($mode): $((SECONDS - start)) s"
