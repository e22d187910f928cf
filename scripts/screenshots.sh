#!/usr/bin/env bash
# Screenshots of the real main window with a small drawing, in the Dark and
# the Light theme, made under Xvfb: docs/screenshots/main-window-dark.png and
# main-window-light.png (for the README). Builds what it needs first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build-common.sh"

vorn_install_packages
vorn_configure
cmake --build "$VORN_BUILD_DIR" --target test_app

out="$VORN_ROOT/docs/screenshots"
mkdir -p "$out"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb VORN_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1600x900x24" \
  "$VORN_BUILD_DIR/tests/app/test_app" --gtest_also_run_disabled_tests \
  --gtest_filter='Screenshots.DISABLED_MainWindowInBothThemes'
echo "Screenshots written to $out"
