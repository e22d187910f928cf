#!/usr/bin/env bash
# Installs what is missing, builds, and starts MirlowApp with the given arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/build-common.sh"

# Build chatter goes to stderr so that stdout is the program's own.
vorn_prepare >&2

# Qt warns without a private runtime directory (headless sessions have none).
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="$VORN_BUILD_DIR/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
fi
exec "$VORN_BUILD_DIR/Program/app/MirlowApp" "$@"
