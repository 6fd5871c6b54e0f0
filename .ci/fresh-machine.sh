#!/usr/bin/env bash
# The README's two commands on a truly fresh machine: a minimal Debian root
# (Debian 12, bookworm, unless another release is named) with nothing but what
# the README's install line names (g++ make cmake git), the commit under test
# cloned into it, and both commands run there as a new user would run them.
# Only the tests of the packages that the README calls optional may skip
# there (.ci/ctest-no-skips.py): the pseudo-terminal tests, among others, must
# run in the root.
#
#   .ci/fresh-machine.sh [ROOT [SUITE]]   (as root; ROOT defaults to
#                                         build/fresh-root, SUITE to bookworm)
#
# The root is left in place (unmounted) for later checks that need a fresh
# Debian, such as installing the release package.
#
# This machine reaches no host but the package registries, so GoogleTest's
# download is replaced by the googletest source package of the root's own
# release, unpacked in the root without being installed and named with
# FETCHCONTENT_SOURCE_DIR_GOOGLETEST on the test preset's own steps; the rest
# of the test command runs as written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${1:-build/fresh-root}")
suite=${2:-bookworm}

# The Debian archives that this machine's apt uses for its own release, by
# kind (the release, its updates, its security fixes); the same archives
# serve the other releases. No host name is written here.
apt_line() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' \
        'Identifier: Packages' 'Architecture: amd64' | awk -v suite="$1" '$2 == suite {print $1; exit}'
}
host=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(apt_line "$host")
[ -n "$mirror" ] || { echo "no $host archive in this machine's apt configuration" >&2; exit 1; }

. .ci/debian-root.sh

unmount_root
rm -rf "$root"
trap unmount_root EXIT

echo "-- debootstrap --variant=minbase $suite"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -30 "$root.log"; exit 1; }
# The same kinds of suites and apt settings as this machine: updates and
# security fixes, and the archive snapshot's dates accepted as this machine
# accepts them.
{
    for kind in "" -updates -security; do
        uri=$(apt_line "$host$kind")
        [ -z "$uri" ] || echo "deb $uri $suite$kind main"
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

in_root sh -c 'g++ --version | head -n 1; cmake --version | head -n 1'

echo "-- the commit under test, cloned into the root"
git clone -q --no-hardlinks "$PWD" "$root/src/roots"
git -C "$root/src/roots" checkout -q --detach "$(git rev-parse HEAD)"
in_root sh -c 'cd /tmp && apt-get download -qq -o APT::Sandbox::User=root googletest &&
    dpkg-deb -f googletest_*.deb Package Version && dpkg-deb -x googletest_*.deb /opt/googletest &&
    rm googletest_*.deb'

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
    cmake --preset default -DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=/opt/googletest/usr/src/googletest &&
    cmake --build --preset default &&
    ctest --preset default'
.ci/ctest-no-skips.py fresh-machine "$root/src/roots/build/default"
