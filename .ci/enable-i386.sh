#!/usr/bin/env bash
# Makes 32-bit x86 Linux programs (32-bit wine among them) start on a kernel
# that refuses them with "Exec format error": registers qemu-i386 with
# binfmt_misc for i386 ELF executables. Where they already start, it changes
# nothing. Needs root, qemu-user and the 32-bit loader (libc6:i386, which
# wine32 brings).
set -euo pipefail

# The 32-bit dynamic loader is itself a 32-bit program that runs on its own.
probe=/lib/ld-linux.so.2
if [ ! -e "$probe" ]; then
    echo "enable-i386: $probe is missing; install libc6:i386 (or wine32) first" >&2
    exit 1
fi
if "$probe" --version >/dev/null 2>&1; then
    echo "enable-i386: 32-bit programs already run here"
    exit 0
fi

qemu=$(command -v qemu-i386-static || command -v qemu-i386 || true)
if [ -z "$qemu" ]; then
    echo "enable-i386: 32-bit programs do not run here and qemu-i386 is missing (qemu-user)" >&2
    exit 1
fi

binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ -e "$binfmt/qemu-i386" ]; then
    # Registered before, perhaps by a package, but switched off.
    echo 1 >"$binfmt/qemu-i386"
else
    # ELF, 32-bit, little-endian, version 1, any OS ABI, an executable or a
    # position-independent one (type 2 or 3), machine 3 (i386). The F flag
    # opens the interpreter now, so it is found from any root and namespace.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf ':qemu-i386:M::%s:%s:%s:F' "$magic" "$mask" "$qemu" >"$binfmt/register"
fi

if ! "$probe" --version >/dev/null 2>&1; then
    echo "enable-i386: registered $qemu, but 32-bit programs still do not run" >&2
    exit 1
fi
echo "enable-i386: 32-bit programs now start through $qemu"
