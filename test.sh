#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
#   ./test.sh             the normal build in build/ (what CI runs)
#   ./test.sh --sanitize  the whole tree built with AddressSanitizer and
#                         UndefinedBehaviorSanitizer in build-asan/, every test
#                         run under them; any sanitizer report fails the run
#   ./test.sh --fuzz [SECONDS]
#                         the fuzz targets (fuzz/targets/) built with clang,
#                         libFuzzer and both sanitizers in build-fuzz/, each run
#                         SECONDS (default 60) from its corpus, four at a time;
#                         a crash, hang or report fails the run
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/build-common.sh"

sanitize=0
fuzz=0
fuzz_seconds=60
args=("$@")
for ((i = 0; i < ${#args[@]}; ++i)); do
  case "${args[i]}" in
    --sanitize) sanitize=1 ;;
    --fuzz)
      fuzz=1
      if ((i + 1 < ${#args[@]})) && [[ "${args[i + 1]}" =~ ^[0-9]+$ ]]; then
        fuzz_seconds="${args[i + 1]}"
        ((++i))
      fi
      ;;
    -h|--help) sed -n '2,11s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; exit 0 ;;
    *) echo "test.sh: unknown argument '${args[i]}' (try --help)" >&2; exit 2 ;;
  esac
done
if ((sanitize && fuzz)); then
  echo "test.sh: --sanitize and --fuzz are separate runs" >&2
  exit 2
fi
if ((sanitize)); then
  vorn_use_sanitizer
fi
if ((fuzz)); then
  vorn_use_fuzzer
  vorn_prepare
  exec "$VORN_ROOT/scripts/run-fuzzers.sh" "$VORN_BUILD_DIR" "$fuzz_seconds"
fi

vorn_prepare
vorn_install_gltf_validator

# Tests default to the offscreen platform; GL tests use the X server that
# xvfb-run starts (Mesa llvmpipe). xvfb-run's default screen is 8 bits deep,
# which has no GL visuals, hence the explicit 24-bit screen.
export QT_QPA_PLATFORM=offscreen
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24")
ctest=(ctest --test-dir "$VORN_BUILD_DIR" --output-on-failure)

# Tests that show real windows (QT_QPA_PLATFORM=xcb) would overlap on a shared
# screen, and what a covered window reads back is undefined; so they run one
# at a time after the rest, which run in parallel. Found by their environment,
# so a new windowed test needs no list here.
windowed="$("${ctest[@]}" --show-only=json-v1 | python3 -c '
import json, re, sys
names = [t["name"] for t in json.load(sys.stdin).get("tests", [])
         if any(p["name"] == "ENVIRONMENT" and "QT_QPA_PLATFORM=xcb" in p["value"]
                for p in t.get("properties", []))]
print("^(" + "|".join(re.escape(n) for n in names) + ")$" if names else "")
')" || windowed=""
run_tests() {
  if [[ -z "$windowed" ]]; then
    "${xvfb[@]}" "${ctest[@]}" -j"$(nproc)"
    return
  fi
  local status=0
  "${xvfb[@]}" "${ctest[@]}" -j"$(nproc)" -E "$windowed" || status=$?
  "${xvfb[@]}" "${ctest[@]}" -R "$windowed" || status=$?
  return "$status"
}

if ((!sanitize)); then
  run_tests
  exit
fi

# Reports go to files rather than stderr, so that one from a child process
# whose output a test captures, or from a test whose exit status a wrapper
# hides, still fails the run. A leftover report fails it as surely as a
# failed test.
VORN_SANITIZER_LOG="$VORN_BUILD_DIR/sanitizer-reports/report"
rm -rf "$VORN_BUILD_DIR/sanitizer-reports"
mkdir -p "$VORN_BUILD_DIR/sanitizer-reports"
source "$VORN_ROOT/scripts/sanitizer-env.sh"

status=0
run_tests || status=$?
shopt -s nullglob
reports=("$VORN_BUILD_DIR"/sanitizer-reports/report.*)
for report in "${reports[@]}"; do
  echo "=== sanitizer report ${report##*/} (executable.pid)"
  cat "$report"
done
if ((${#reports[@]} > 0)); then
  echo "test.sh --sanitize: ${#reports[@]} sanitizer report(s), listed above; an ABRT" \
    "through a __ubsan_handle_ frame is undefined behaviour, its message is in the" \
    "test's output" >&2
  status=1
elif ((status == 0)); then
  echo "test.sh --sanitize: no sanitizer reports"
fi
exit "$status"
