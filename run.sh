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

if [ -x dist/qorv-host ] && [ -f host/demo/demo.scenario ]; then
  QORV_BIN_DIR="$PWD/dist" ./dist/qorv-host host/demo/demo.scenario
fi
