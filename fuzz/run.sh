#!/usr/bin/env bash
# Builds the fuzz targets and runs each of them for a bounded time, all at
# once, on a corpus seeded from the samples and the test suite's builders.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# TARGET names a program of build-fuzz/fuzz/ (unshape_n1_fuzzer, ...); all of
# them when none is given. One summary line per target; the exit status is 1
# when any target found a crash, a hang, a memory error or a broken property
# (its input is kept under the work folder's artifacts/ for replay), 2 on a
# usage or build error.
#
# Environment: SHAPEKIT_FUZZ_BUILD (default build-fuzz) is the build folder,
# SHAPEKIT_FUZZ_WORK (default <build>/fuzz-work) keeps the growing corpora,
# the logs and the artifacts between runs. Extra libFuzzer options may be
# given in SHAPEKIT_FUZZ_OPTIONS.
set -uo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift

build=${SHAPEKIT_FUZZ_BUILD:-build-fuzz}
work=${SHAPEKIT_FUZZ_WORK:-$build/fuzz-work}
jobs=$(nproc 2>/dev/null || echo 2)

if [[ ! -f $build/CMakeCache.txt ]]; then
  CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSHAPEKIT_FUZZ=ON -DSHAPEKIT_TESTS=OFF >/dev/null || exit 2
fi
cmake --build "$build" -j "$jobs" >"$build/fuzz-build.log" 2>&1 || {
  tail -n 40 "$build/fuzz-build.log" >&2
  echo "fuzz: the build failed" >&2
  exit 2
}

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for program in "$build"/fuzz/*_fuzzer; do
    [[ -x $program ]] && targets+=("$(basename "$program")")
  done
fi
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz: no fuzz targets in $build/fuzz" >&2
  exit 2
fi

rm -rf "$work/seeds" "$work/logs"
mkdir -p "$work/seeds" "$work/logs" "$work/artifacts"
"$build/fuzz/make_fuzz_seeds" "$work/seeds" >/dev/null || exit 2
touch "$work/logs/started"

# Every target at once, each a single fuzzing process.
pids=()
for target in "${targets[@]}"; do
  program=$build/fuzz/$target
  if [[ ! -x $program ]]; then
    echo "fuzz: no such target: $target" >&2
    exit 2
  fi
  mkdir -p "$work/corpus/$target" "$work/seeds/$target"
  (
    start=$SECONDS
    # shellcheck disable=SC2086
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/$target-" ${SHAPEKIT_FUZZ_OPTIONS:-} \
      "$work/corpus/$target" "$work/seeds/$target" >"$work/logs/$target.log" 2>&1
    status=$?
    echo $((SECONDS - start)) >"$work/logs/$target.seconds"
    exit $status
  ) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  wait "${pids[$i]}"
  status=$?
  log=$work/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  runs=${runs:-$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)}
  corpus=$(find "$work/corpus/$target" -type f | wc -l)
  # Each failure leaves one artifact (crash-, timeout-, oom-, leak-...); a
  # broken property is one of them, told apart by its line in the log.
  properties=$(grep -c '^PROPERTY FAILURE' "$log")
  found=$(find "$work/artifacts" -name "$target-*" -newer "$work/logs/started" | wc -l)
  crashes=$((found > properties ? found - properties : 0))
  verdict=ok
  if [[ $status -ne 0 || $properties -gt 0 || $crashes -gt 0 ]]; then
    verdict=FAILED
    failed=1
    [[ $properties -eq 0 && $crashes -eq 0 ]] && crashes=1
  fi
  took=$(cat "$work/logs/$target.seconds" 2>/dev/null || echo "?")
  printf '%s: %s runs in %s s, corpus %s inputs, crashes %s, property failures %s: %s\n' \
    "$target" "${runs:-0}" "$took" "$corpus" "$crashes" "$properties" "$verdict"
  if [[ $verdict == FAILED ]]; then
    grep -E '^PROPERTY FAILURE|^==[0-9]+== ?ERROR|^SUMMARY|Test unit written to' "$log" | head -n 8 |
      sed 's/^/    /'
    echo "    log: $log (replay: $build/fuzz/$target <artifact>)"
  fi
done
exit $failed
