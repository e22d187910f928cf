#!/usr/bin/env bash
# Runs every fuzz target of a build-fuzz/ folder for the given seconds, at
# most four at a time (test.sh --fuzz calls this after building them):
#   scripts/run-fuzzers.sh build-fuzz 300
# VORN_FUZZ_TARGETS (names separated by blanks, e.g. "GdtfArchive Zip") runs
# only those targets.
# Each target starts from the seeds of fuzz/corpus/<Name>/ and keeps what it
# learns in <build>/fuzz-corpus/<Name>/ (not in the repository). A crash,
# timeout, out-of-memory or sanitizer report stops that target and fails the
# run; the input is kept in <build>/fuzz-findings/<Name>/, to be copied into
# fuzz/corpus/<Name>/ (as a regression input) once the fault is mended.
set -uo pipefail
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${VORN_FUZZ_JOBS:-4}"

targets=()
only=" ${VORN_FUZZ_TARGETS:-} "
for exe in "$build"/fuzz/fuzz_*; do
  [[ -f "$exe" && -x "$exe" ]] || continue
  name="${exe##*/fuzz_}"
  [[ -z "${VORN_FUZZ_TARGETS:-}" || "$only" == *" $name "* ]] && targets+=("$name")
done
if ((${#targets[@]} == 0)); then
  echo "run-fuzzers: no fuzz targets in $build/fuzz" >&2
  exit 1
fi

# Reports go to the log of each target. Leaks are not checked: Qt keeps
# caches (fonts, settings, style) for the life of the process, which the
# engine's per-input leak check takes for leaks.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:handle_abort=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

logs="$build/fuzz-logs"
rm -rf "$logs"
mkdir -p "$logs"
run_one() {
  local name="$1"
  local corpus="$build/fuzz-corpus/$name" findings="$build/fuzz-findings/$name"
  # Each run judges itself: what an earlier one found is in its log.
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$root/fuzz/corpus/$name" \
    > "$logs/$name.log" 2>&1
  echo $? > "$logs/$name.status"
}

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at a time…"
running=0
for name in "${targets[@]}"; do
  rm -f "$logs/$name.status"
  run_one "$name" &
  if ((++running >= jobs)); then
    wait -n
    ((--running))
  fi
done
wait

status=0
printf '%-16s %12s %10s  %s\n' target executions "exec/s" result
for name in "${targets[@]}"; do
  log="$logs/$name.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  code="$(cat "$logs/$name.status" 2>/dev/null || echo '?')"
  result=ok
  if [[ "$code" != 0 ]] || compgen -G "$build/fuzz-findings/$name/*" > /dev/null; then
    result="FAILED (exit $code; see $log and $build/fuzz-findings/$name/)"
    status=1
  fi
  printf '%-16s %12s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$result"
done
if ((status)); then
  for name in "${targets[@]}"; do
    if [[ "$(cat "$logs/$name.status" 2>/dev/null)" != 0 ]]; then
      echo "=== $name"
      grep -A40 -m1 -E "ERROR: |runtime error|==[0-9]+==|deadly signal|timeout" "$logs/$name.log" | head -60
    fi
  done
fi
exit "$status"
