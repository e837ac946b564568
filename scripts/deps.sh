# SPDX-License-Identifier: MIT
# Installs the Debian packages the suite needs, when some are missing.
# Sourced by scripts/check and scripts/demo; needs root for apt-get.

qrv_packages=(
    cmake ninja-build g++ pkg-config
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libx11-dev libx11-xcb-dev libxt-dev libmotif-dev libxpm-dev libxtst-dev libgl-dev libglu1-mesa-dev libarchive-dev
    xfonts-base xfonts-75dpi xfonts-100dpi
    xvfb x11-apps x11-utils netpbm
    dpkg-dev file man-db systemd
    # the evdev devices through uinput; the guest's reader of them
    libevdev-dev python3-evdev
    # the Debian packages: their build, their checks
    debhelper lintian desktop-file-utils autopkgtest piuparts debsums
    # the system test: a Debian guest under qemu
    mmdebstrap qemu-system-x86 e2fsprogs python3
    # the delivery benchmark counts system calls
    strace
    # ktdemo: Mesa's software renderer, for OpenGL on Xvfb
    libgl1-mesa-dri
)

qrv_install_deps() {
    local missing=() p
    for p in "${qrv_packages[@]}"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages; run as root or install them: ${missing[*]}" >&2
        return 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
