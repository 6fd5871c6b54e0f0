# Sourced by the CI scripts that work inside a debootstrapped Debian root,
# named by $root: mounts /proc, /dev and /dev/pts there (the test suite needs
# pseudo-terminals), undoes them, and runs commands in the root with a clean
# environment. CI is passed on, so warnings stay errors there too.

mount_root() {
    mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
    mountpoint -q "$root/dev" || mount --bind /dev "$root/dev"
    mountpoint -q "$root/dev/pts" || mount --bind /dev/pts "$root/dev/pts"
}

# Also clears mounts that a run killed before its own clean-up left behind,
# so that removing the root never reaches into the machine's /dev.
unmount_root() {
    local m
    for m in dev/pts dev proc; do
        if mountpoint -q "$root/$m"; then umount "$root/$m" || umount -l "$root/$m"; fi
    done
}

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LC_ALL=C.UTF-8 CI="${CI:-}" DEBIAN_FRONTEND=noninteractive \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
