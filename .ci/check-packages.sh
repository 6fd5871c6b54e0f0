#!/usr/bin/env bash
# Checks the release packages as a user gets them, after the package,
# package-windows-x64 and package-windows-x86 workflows:
#  - the .deb installs with apt into ROOT, a fresh Debian 12 minbase root;
#    there roots, run from PATH, prints the expected report and the prompt and
#    exits with 1, `roots < /dev/null | convergence` exits 0, and the manual
#    pages are in place; lintian finds no error and the package overrides none;
#  - the tarball's roots is statically linked and prints the report in an
#    otherwise empty root, so it needs no file of the system at all;
#  - the zips hold the three programs, README.txt, LICENSE.txt and the
#    documents as docs/*.txt, the text ones with CR LF line ends, and the
#    x64 roots.exe prints the report under wine.
# The .deb and the tarball hold README.md and every docs/*.md of the tree.
#
#   .ci/check-packages.sh ROOT       (as root; mounts /proc and /dev in ROOT
#                                    for the time of the check)
set -euo pipefail
export LC_ALL=C
if [ $# -ne 1 ] || [ ! -x "$1/usr/bin/apt-get" ]; then
    echo "usage: $0 ROOT (a Debian root made with debootstrap)" >&2
    exit 2
fi
root=$(realpath "$1")
cd "$(dirname "$0")/.."

check=check-packages
# shellcheck source=.ci/package-check-common.sh
. .ci/package-check-common.sh

deb=$(one build/package/roots_*_amd64.deb)
tarball=$(one build/package/roots-*-Linux-x86_64.tar.gz)
zip64=$(one build/package-windows-x64/roots-*-Windows-x64.zip)
zip32=$(one build/package-windows-x86/roots-*-Windows-x86.zip)

stripped() {
    local description
    description=$(file -b "$2")
    case "$description" in
        *", stripped"*) ;;
        *) fail "$1 is not stripped: $description" ;;
    esac
}

echo "== Debian package $(basename "$deb")"
lintian --fail-on error "$deb" || fail "lintian reports errors"
if dpkg-deb -c "$deb" | grep -q 'lintian/overrides'; then
    fail "the package overrides lintian tags"
fi
echo "ok: lintian finds no error and nothing is overridden"

. .ci/debian-root.sh
# Mounts are undone, and wine stopped, on every way out of this script.
cleanup() {
    unmount_root
    if [ -n "${WINEPREFIX:-}" ] && [ -n "${wineserver:-}" ]; then
        "$wineserver" -k 2>/dev/null || true
    fi
}
trap cleanup EXIT
mount_root

cp "$deb" "$root/tmp/"
in_root apt-get install -y --reinstall --no-install-recommends \
    "/tmp/$(basename "$deb")"
rm -f "$root/tmp/$(basename "$deb")"

expect_report "roots from PATH in the fresh root" in_root sh -c 'roots'
in_root sh -c 'roots < /dev/null | convergence > /dev/null' ||
    fail "roots < /dev/null | convergence failed in the fresh root"
echo "ok: roots < /dev/null | convergence exits with 0"
in_root rootfind 'cos(x) - x' | grep '^7	x = 0.739085133215161	' >/dev/null ||
    fail "rootfind 'cos(x) - x' in the fresh root does not end at 0.739085133215161"
echo "ok: rootfind finds cos(x) = x"
for page in roots convergence rootfind; do
    gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "no manual page $page.1.gz"
done
gzip -t "$root/usr/share/doc/roots/changelog.gz"
grep -q '^Format: .*copyright-format/1.0/' "$root/usr/share/doc/roots/copyright" ||
    fail "/usr/share/doc/roots/copyright is not in the machine-readable format"
for file in README.md docs/*.md; do
    [ -f "$root/usr/share/doc/roots/$file" ] || fail "the package has no /usr/share/doc/roots/$file"
done
echo "ok: manual pages, changelog, copyright, README.md and docs/*.md are in place"
for program in roots convergence rootfind; do
    case "$(file -b "$root/usr/bin/$program")" in
        *"dynamically linked"*) ;;
        *) fail "/usr/bin/$program of the package is not dynamically linked" ;;
    esac
    stripped "/usr/bin/$program of the package" "$root/usr/bin/$program"
done
echo "ok: the package's programs are dynamically linked and stripped"

echo "== one-file tarball $(basename "$tarball")"
tar -xzf "$tarball" -C "$work"
unpacked=$work/$(basename "$tarball" .tar.gz)
for program in roots convergence rootfind; do
    case "$(file -b "$unpacked/bin/$program")" in
        *"statically linked"*) ;;
        *) fail "the tarball's $program is not statically linked" ;;
    esac
    stripped "the tarball's $program" "$unpacked/bin/$program"
done
for file in share/man/man1/roots.1 share/man/man1/convergence.1 share/man/man1/rootfind.1 share/doc/roots/README.md share/doc/roots/LICENSE \
    $(printf 'share/doc/roots/%s ' docs/*.md); do
    [ -f "$unpacked/$file" ] || fail "the tarball has no $file"
done
# A root holding nothing but the programs: no C library, no /etc, no /dev.
empty=$work/empty-root
mkdir -p "$empty"
cp "$unpacked/bin/roots" "$unpacked/bin/convergence" "$unpacked/bin/rootfind" "$empty/"
expect_report "the tarball's roots in an empty root" chroot "$empty" /roots
# roots' own status is 1; the pipeline's is convergence's.
(set +o pipefail && chroot "$empty" /roots </dev/null | chroot "$empty" /convergence >/dev/null) ||
    fail "the tarball's roots | convergence failed in an empty root"
echo "ok: the tarball's roots | convergence exits with 0 in an empty root"
chroot "$empty" /rootfind 'cos(x) - x' | grep '^7	x = 0.739085133215161	' >/dev/null ||
    fail "the tarball's rootfind 'cos(x) - x' does not end at 0.739085133215161 in an empty root"
echo "ok: the tarball's rootfind finds cos(x) = x in an empty root"

echo "== Windows zips"
# The documents as Notepad opens them: docs/NAME.txt for each docs/NAME.md.
docs_txt=()
for doc in docs/*.md; do docs_txt+=("${doc%.md}.txt"); done
expected_listing=$(printf '%s\n' LICENSE.txt README.txt convergence.exe rootfind.exe roots.exe docs "${docs_txt[@]}" |
    sort | tr '\n' ' ')
for zip in "$zip64" "$zip32"; do
    dir=$work/$(basename "$zip" .zip)
    (cd "$work" && cmake -E tar xf "$zip")
    listing=$(cd "$dir" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
    [ "$listing" = "$expected_listing" ] ||
        fail "$(basename "$zip") holds: $listing, not: $expected_listing"
    for text in README.txt LICENSE.txt "${docs_txt[@]}"; do
        if grep -qv $'\r$' "$dir/$text"; then
            fail "$text in $(basename "$zip") has line ends other than CR LF"
        fi
    done
    echo "ok: $(basename "$zip") holds roots.exe, convergence.exe, rootfind.exe, README.txt, LICENSE.txt and docs/*.txt with CR LF"
done
file -b "$work/$(basename "$zip32" .zip)/roots.exe" | grep -q 'PE32 executable (console) Intel 80386' ||
    fail "the x86 zip's roots.exe is not a 32-bit x86 console program"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" wineboot -i
"$wineserver" -w
status=0
"$wine" "$work/$(basename "$zip64" .zip)/roots.exe" </dev/null >"$work/out.txt" || status=$?
[ "$status" -eq 1 ] || fail "roots.exe under wine: exit status $status instead of 1"
# The report with Windows line ends, then cmd's own PAUSE prompt.
sed 's/$/\r/' tests/expected/report.txt >"$work/expected-crlf.txt"
size=$(wc -c <"$work/expected-crlf.txt")
cmp -n "$size" "$work/expected-crlf.txt" "$work/out.txt" || fail "roots.exe under wine: not the expected report"
prompt=$(tail -c +"$((size + 1))" "$work/out.txt")
case "$prompt" in
    "" | *$'\t'*) fail "roots.exe under wine: no pause prompt after the report: '$prompt'" ;;
esac
echo "ok: the x64 zip's roots.exe prints the report under wine and exits with 1"

echo "packages checked"
