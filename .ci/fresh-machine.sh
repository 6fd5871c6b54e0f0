#!/usr/bin/env bash
# The README's two commands on a truly fresh machine: a minimal Debian 12 root
# with nothing but what the README's install line names (g++ make cmake git),
# the commit under test cloned into it, and both commands run there as a new
# user would run them.
#
#   .ci/fresh-machine.sh [ROOT]      (as root; ROOT defaults to build/fresh-root)
#
# The root is left in place (unmounted) for later checks that need a fresh
# Debian, such as installing the release package.
#
# This machine reaches no host but the package registries, so GoogleTest's
# download is replaced by Debian's googletest source copied into the root and
# named with FETCHCONTENT_SOURCE_DIR_GOOGLETEST on the test preset's own steps;
# the rest of the test command runs as written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${1:-build/fresh-root}")

# The Debian archive that this machine's apt uses; no host name is written here.
apt_line() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' \
        'Identifier: Packages' 'Architecture: amd64' | awk -v suite="$1" '$2 == suite {print $1; exit}'
}
mirror=$(apt_line bookworm)
[ -n "$mirror" ] || { echo "no bookworm archive in this machine's apt configuration" >&2; exit 1; }

. .ci/debian-root.sh

unmount_root
rm -rf "$root"
trap unmount_root EXIT

echo "-- debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -30 "$root.log"; exit 1; }
# The same suites and apt settings as this machine: updates and security
# fixes, and the archive snapshot's dates accepted as this machine accepts them.
{
    for suite in bookworm bookworm-updates bookworm-security; do
        uri=$(apt_line "$suite")
        [ -z "$uri" ] || echo "deb $uri $suite main"
    done
} >"$root/etc/apt/sources.list"
if [ "$(apt-config dump --format '%v' Acquire::Check-Valid-Until)" = false ]; then
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99valid-until"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_root

echo "-- apt-get install g++ make cmake git (the README's install line)"
in_root apt-get update -qq
in_root apt-get install -y -qq g++ make cmake git >/dev/null

echo "-- the commit under test, cloned into the root"
git clone -q --no-hardlinks "$PWD" "$root/src/roots"
git -C "$root/src/roots" checkout -q --detach "$(git rev-parse HEAD)"
cp -r /usr/src/googletest "$root/opt/googletest-source"

echo "-- cmake --workflow --preset run"
in_root sh -c 'cd /src/roots && cmake --workflow --preset run </dev/null'
status=0
in_root /src/roots/build/release/src/roots </dev/null >"$root/tmp/report.txt" || status=$?
if [ "$status" != 1 ] || ! head -n "$(wc -l <tests/expected/report.txt)" "$root/tmp/report.txt" |
    cmp -s - tests/expected/report.txt; then
    echo "the fresh machine's roots printed another report, or ended with $status instead of 1" >&2
    exit 1
fi

echo "-- cmake --workflow --preset test, GoogleTest from Debian's source instead of the download"
in_root sh -c 'cd /src/roots &&
    cmake --preset default -DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=/opt/googletest-source &&
    cmake --build --preset default &&
    ctest --preset default'
