#!/usr/bin/env bash
# Screenshots for the README, in the Dark and the Light theme, made from the
# real program under Xvfb into docs/screenshots/: the main window with a small
# drawing (main-window-*.png), the splash (splash-*.png), the welcome dialog
# (welcome-*.png) and the Save As dialog over a folder of drawings
# (save-dialog-*.png). Builds what it needs first.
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
  --gtest_filter='Screenshots.DISABLED_*'
echo "Screenshots written to $out"
