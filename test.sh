#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/build-common.sh"

vorn_prepare

# Tests default to the offscreen platform; GL tests use the X server that
# xvfb-run starts (Mesa llvmpipe). xvfb-run's default screen is 8 bits deep,
# which has no GL visuals, hence the explicit 24-bit screen.
export QT_QPA_PLATFORM=offscreen
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$VORN_BUILD_DIR" --output-on-failure -j"$(nproc)"
