#!/usr/bin/env bash
# Sets up the machine and runs every test on both presets: native (x86_64 with
# sanitizers) and i386 (the architecture the engine loads), then every fuzz target for
# a short budget.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
for setup in scripts/test-setup.d/*.sh; do
  [ -e "$setup" ] && bash "$setup"
done

jobs=$(nproc)
# The slowest test takes about five minutes where i386 programs run under qemu; one that
# hangs fails after this instead of holding the run for ctest's default 25 minutes.
timeout=1200
status=0
for preset in native i386; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --timeout "$timeout" || status=1
done
# Every fuzz target for a short budget, its kept inputs first (the native preset has
# replayed them already, built by g++).
echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
tests/fuzz/run_fuzz.sh build/fuzz || status=1
exit $status
