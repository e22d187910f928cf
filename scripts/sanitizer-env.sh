# shellcheck shell=bash
# Runtime options of the sanitizer build (build-asan/, see test.sh
# --sanitize). Sourced by test.sh; source it by hand to run one test executable
# of build-asan/ under the same rules:
#   source scripts/sanitizer-env.sh && build-asan/tests/store/test_store
# With VORN_SANITIZER_LOG set to a path prefix, AddressSanitizer and
# LeakSanitizer write their reports to <prefix>.<executable>.<pid> instead of
# stderr.
_vorn_sanitizer_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# AddressSanitizer stops at the first fault. Initialisation-order checks catch a
# static that reads another file's static before it is built; use-after-return
# catches a pointer to a local that outlived its function. handle_abort turns
# any abort (a Qt fatal message, an uncaught exception, undefined behaviour
# below) into a report with its stack.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:handle_abort=1:strip_path_prefix=$_vorn_sanitizer_root/${VORN_SANITIZER_LOG:+:log_path=$VORN_SANITIZER_LOG:log_exe_name=1}"

# Mesa's software GL driver (swrast_dri.so, with the libraries it needs) is
# loaded when a window first draws with GL and unloaded again when the last
# context goes, before the leak check at exit. What the driver keeps in its
# own globals until then is reachable while it is loaded; once it is gone
# that memory looks leaked, from a module that no longer exists, so no
# suppression could name it. Preloading the driver keeps it loaded to the end,
# as a run without the sanitizer would see it; this hides nothing of ours, and
# a real leak inside the driver would still be reported under its name.
# verify_asan_link_order=0 lets a preloaded library come before the sanitizer
# runtime in the list of loaded libraries (the runtime still intercepts every
# allocation: each executable names it before anything else it needs).
for _vorn_gl_driver in /usr/lib/*/dri/swrast_dri.so; do
  if [[ -f "$_vorn_gl_driver" && ":${LD_PRELOAD:-}:" != *":$_vorn_gl_driver:"* ]]; then
    export LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$_vorn_gl_driver"
    ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
  fi
  break
done
unset _vorn_gl_driver

# Leaks are checked at exit. The suppressions file lists what uninstrumented
# third-party libraries keep until exit, each with its reason; the tally of
# suppressed leaks is not printed, since any text in a report file fails the
# run.
export LSAN_OPTIONS="suppressions=$_vorn_sanitizer_root/scripts/lsan-suppressions.txt:print_suppressions=0"

# Undefined behaviour stops the program too (the build has
# -fno-sanitize-recover). GCC's UndefinedBehaviorSanitizer runtime, a library
# of its own next to AddressSanitizer's, always prints its message to stderr;
# aborting instead of exiting hands the stop to AddressSanitizer's abort
# handler, so a report file shows it as well (an ABRT report through a
# __ubsan_handle_ frame). Its log_path must match: the runtime starts after
# AddressSanitizer's and sets the report path of both.
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:strip_path_prefix=$_vorn_sanitizer_root/${VORN_SANITIZER_LOG:+:log_path=$VORN_SANITIZER_LOG:log_exe_name=1}"
unset _vorn_sanitizer_root
