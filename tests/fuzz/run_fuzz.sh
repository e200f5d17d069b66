#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a short budget, as many at once as there
# are processors, over a scratch copy of its seeds; the kept inputs (regressions/) are
# replayed first. A target that breaks leaves its input under the build folder's
# fuzz-out/NAME/ and the run fails; keep the input in regressions/NAME/ once mended.
#
#   tests/fuzz/run_fuzz.sh [BUILD_DIR [SECONDS_IN_ALL]]
#
# SECONDS_IN_ALL (default 240) is shared out so that the whole pass fits in it.
# FUZZ_JOBS sets how many run at once (default: the processors), FUZZ_TARGETS which
# run ("client_messages menu_maps"; default: all).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/fuzz}" && pwd)
total=${2:-240}
jobs=${FUZZ_JOBS:-$(nproc)}

targets=()
for program in "$build"/fuzz/fuzz_*; do
  name=$(basename "$program")
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" ${name#fuzz_} "* ]]; then continue; fi
  [ -x "$program" ] && targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "run_fuzz: no fuzz target under $build/fuzz" >&2; exit 1; }
# Rounds of $jobs targets each, and a few seconds of each round for starting up and
# replaying the corpus.
rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
budget=$(( total / rounds - 5 ))
[ "$budget" -ge 5 ] || budget=5

out="$build/fuzz-out"
rm -rf "$out"
mkdir -p "$out"
export MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 QORV_SOURCE_DIR="${here%/tests/fuzz}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-intercept_tls_get_addr=0}"

run_one() {
  local target=$1 name=${1#fuzz_}
  local work="$out/$name"
  mkdir -p "$work/corpus"
  for seeds in "$here/seeds/$name" "$build/fuzz-seeds/$name" "$here/regressions/$name"; do
    [ -d "$seeds" ] && cp -r "$seeds/." "$work/corpus/"
  done
  # Not one empty file: libFuzzer starts from the empty input itself.
  [ -n "$(ls -A "$work/corpus")" ] || printf '' > "$work/corpus/empty"
  # Targets over a bound library keep its state from input to input, so the heap grows
  # by design there: the leak check between inputs would scan it after almost every
  # one. Their leaks are still looked for at exit, by the replay tests.
  local leaks=1
  case $name in
    client_* | menu_* | render_* | buy_lists | overview | voice_model | materials) leaks=0 ;;
  esac
  if "$build/fuzz/$target" -max_total_time="$budget" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
       -detect_leaks=$leaks -artifact_prefix="$work/" "$work/corpus" > "$work/log" 2>&1; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs"
  else
    echo "$name: FAILED (log and input in $work)"
    tail -n 40 "$work/log"
    return 1
  fi
}
export -f run_one
export here build out budget

echo "run_fuzz: ${#targets[@]} targets, ${budget}s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
