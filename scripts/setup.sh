#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine, both architectures.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib pkg-config file ccache mold
  googletest libbenchmark-dev libbenchmark-dev:i386
  libegl-dev libegl-mesa0 libegl1 libgles2 libgles-dev libgl1-mesa-dri
  libegl-mesa0:i386 libegl1:i386 libgles2:i386 libgl1-mesa-dri:i386
  glslang-tools libstb-dev libglm-dev fonts-dejavu-core
  qemu-user tmux clang-format-19 clang-format-16 clang-format-14
  clang libclang-rt-dev
  nodejs python3 libc-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The machine's Node.js may bring its own npm; Debian's npm package only when none is there.
command -v npm >/dev/null 2>&1 || missing+=(npm)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  echo "setup: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The deliverables are 32-bit. A kernel built without 32-bit support cannot start them,
# so such a machine hands i386 programs to qemu's user-mode emulator.
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  binfmt=/proc/sys/fs/binfmt_misc
  [ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
  if [ ! -e "$binfmt/qemu-i386" ]; then
    echo ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:' \
      | $sudo tee "$binfmt/register" >/dev/null
  fi
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "setup: this machine cannot run 32-bit x86 programs" >&2; exit 1; }
fi
