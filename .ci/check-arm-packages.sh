#!/usr/bin/env bash
# Checks the ARM release packages (Raspberry Pi OS and Debian arm64, armhf),
# after the package-linux-arm64 and package-linux-armhf workflows:
#  - each .deb names its architecture, depends on the C and C++ libraries as
#    dpkg-shlibdeps found them, and apt can install it from Debian's packages
#    of that architecture (simulated; multiarch, as .ci/run sets it up);
#    lintian finds no error and the package overrides none;
#  - it holds README.md and every docs/*.md of the tree in /usr/share/doc/roots;
#  - unpacked, its roots runs under qemu with Debian's libraries of the
#    architecture: the expected report and the prompt, exit status 1, and
#    `roots < /dev/null | convergence` exits 0;
#  - the arm64 tarball's programs are statically linked and its roots prints
#    the report under qemu.
#
#   .ci/check-arm-packages.sh
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

check=check-arm-packages
# shellcheck source=.ci/package-check-common.sh
. .ci/package-check-common.sh

# $1 the file, $2 what `file` must say of it (a pattern), $3 its name here.
described() {
    local description
    description=$(file -b "$1")
    # shellcheck disable=SC2254 # $2 is a pattern
    case "$description" in
        $2) ;;
        *) fail "$3 is not $2: $description" ;;
    esac
}

# Debian architecture, qemu, what `file` says of its programs.
for target in "arm64 qemu-aarch64 ARM aarch64" "armhf qemu-arm ARM, EABI5"; do
    read -r arch qemu machine <<<"$target"
    deb=$(one build/package-linux-"$arch"/roots_*_"$arch".deb)
    echo "== Debian package $(basename "$deb")"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$(basename "$deb") is not for $arch"
    depends=$(dpkg-deb -f "$deb" Depends)
    case "$depends" in
        *"libc6 (>= "*"libstdc++6 (>= "*) ;;
        *) fail "$(basename "$deb") depends on '$depends', not on libc6 and libstdc++6 with versions" ;;
    esac
    apt-get install -s -qq --no-install-recommends "$deb" >"$work/apt.txt" 2>&1 ||
        { cat "$work/apt.txt"; fail "apt cannot install $(basename "$deb") from Debian's $arch packages"; }
    grep -q "^Inst roots:$arch " "$work/apt.txt" || { cat "$work/apt.txt"; fail "apt would not install roots:$arch"; }
    echo "ok: for $arch, depends on $depends, which apt can meet"
    lintian --fail-on error "$deb" || fail "lintian reports errors for $(basename "$deb")"
    if dpkg-deb -c "$deb" | grep -q 'lintian/overrides'; then
        fail "$(basename "$deb") overrides lintian tags"
    fi
    echo "ok: lintian finds no error and nothing is overridden"

    unpacked=$work/$arch
    dpkg-deb -x "$deb" "$unpacked"
    for program in roots convergence rootfind; do
        described "$unpacked/usr/bin/$program" "*$machine*dynamically linked*, stripped" \
            "/usr/bin/$program of the $arch package"
    done
    for file in README.md docs/*.md; do
        [ -f "$unpacked/usr/share/doc/roots/$file" ] || fail "the $arch package has no /usr/share/doc/roots/$file"
    done
    echo "ok: the $arch package holds README.md and docs/*.md"
    expect_report "the $arch package's roots under $qemu" "$qemu" "$unpacked/usr/bin/roots"
    (set +o pipefail && "$qemu" "$unpacked/usr/bin/roots" </dev/null |
        "$qemu" "$unpacked/usr/bin/convergence" >/dev/null) ||
        fail "the $arch package's roots | convergence failed under $qemu"
    echo "ok: the $arch package's roots < /dev/null | convergence exits with 0"
    "$qemu" "$unpacked/usr/bin/rootfind" 'cos(x) - x' | grep '^7	x = 0.739085133215161	' >/dev/null ||
        fail "the $arch package's rootfind 'cos(x) - x' under $qemu does not end at 0.739085133215161"
    echo "ok: the $arch package's rootfind finds cos(x) = x"
done

tarball=$(one build/package-linux-arm64/roots-*-Linux-aarch64.tar.gz)
echo "== one-file tarball $(basename "$tarball")"
tar -xzf "$tarball" -C "$work"
unpacked=$work/$(basename "$tarball" .tar.gz)
for program in roots convergence rootfind; do
    described "$unpacked/bin/$program" "*ARM aarch64*statically linked*, stripped" "the tarball's $program"
done
for file in share/man/man1/roots.1 share/man/man1/convergence.1 share/man/man1/rootfind.1 share/doc/roots/README.md share/doc/roots/LICENSE \
    $(printf 'share/doc/roots/%s ' docs/*.md); do
    [ -f "$unpacked/$file" ] || fail "the tarball has no $file"
done
expect_report "the tarball's roots under qemu-aarch64" qemu-aarch64 "$unpacked/bin/roots"

echo "ARM packages checked"
