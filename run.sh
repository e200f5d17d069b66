#!/usr/bin/env bash
# Sets up the machine, builds every deliverable for 32-bit x86 into dist/ and runs
# the stand-in engine's demo over them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

rm -rf dist && mkdir -p dist
for f in build/release/bin/*; do
  [ -f "$f" ] && cp "$f" dist/
done
echo "deliverables in dist/:"
(cd dist && file -- * | sed 's/^/  /')

# Where the setup handed i386 programs to qemu, it emulates a CPU without AVX (as the
# i386 test preset does): the driver's compiled shaders use AVX2 gathers, which qemu 7.2
# gets wrong in 32-bit code. A machine that runs them natively ignores this.
export QEMU_CPU="${QEMU_CPU:-Westmere,-syscall,-lm}"

# The demo scenarios: the null renderer, the client and the menu; the GL renderer on a
# real context. Their screenshots land in dist/.
for scenario in host/demo/*.scenario; do
  echo "== demo: $scenario"
  QORV_BIN_DIR="$PWD/dist" QORV_OUTPUT_DIR="$PWD/dist" ./dist/qorv-host "$scenario"
done
echo "screenshots: $(cd dist && ls *.png | tr '\n' ' ')"
