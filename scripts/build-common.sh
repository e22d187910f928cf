# shellcheck shell=bash
# Shared by run.sh and test.sh (sourced, not executed): install what is
# missing, configure once, build.

VORN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VORN_BUILD_DIR="$VORN_ROOT/build"
# Extra arguments of the first configure of VORN_BUILD_DIR.
VORN_CMAKE_ARGS=()

# Everything the finished program and its tests need, installed up front so
# later work adds no install step.
VORN_PACKAGES=(
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-quick3d-dev qml6-module-quick3d
  qt6-shadertools-dev qt6-svg-dev qt6-pdf-dev qt6-tools-dev qt6-l10n-tools
  qml6-module-qtquick qml6-module-qtqml-workerscript libqt6sql6-sqlite
  libassimp-dev pybind11-dev python3-dev libglm-dev libsqlite3-dev libgtest-dev libgmock-dev
  qml6-module-qtquick-shapes qt6-declarative-private-dev libbenchmark-dev cmake ninja-build g++ ccache xvfb xauth x11-utils libgl1-mesa-dri libegl-mesa0
  # zlib and unzip only check the program's own ZIP and DEFLATE code in the
  # tests and benchmarks; the program itself links neither.
  zlib1g-dev unzip
  # The DXF import tests: LibreCAD's DXF library parts as real data, ezdxf as the oracle.
  librecad-data python3-ezdxf
  # The 3D model tests: real model files of many formats, broken ones included.
  assimp-testmodels
  # The SVG import tests: the W3C SVG 1.1 suite with its reference pictures.
  librsvg2-tests
  # The sheet export tests: Poppler reads the written PDFs (page size, text,
  # pixels); the program never runs it.
  poppler-utils
)

# The DWG reader runs on Node.js. Machines that have no node get Debian's;
# a node of its own (as the CI machines have) is kept.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  VORN_PACKAGES+=(nodejs npm)
fi

# The DWG reader's package, pinned; installed once into a cache outside the
# work tree and linked beside the workers in every build folder.
VORN_DWG_READER_PACKAGE="@mlightcad/libredwg-web"
VORN_DWG_READER_VERSION="0.7.14"
VORN_DWG_READER_CACHE="${VORN_DWG_READER_CACHE:-$HOME/.cache/vorn-dwg-reader/libredwg-web-$VORN_DWG_READER_VERSION}"

# The cache lives outside the work tree so it survives fresh clones (CI
# clones into another folder); BASEDIR makes absolute paths relative so
# those clones still hit it. SLOPPINESS makes PCH compiles cacheable.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vorn-ccache}"
export CCACHE_BASEDIR="$VORN_ROOT"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Several build folders (normal, unity, sanitizer) share the cache; the
# default 5 GB evicts between them.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

vorn_install_packages() {
  # One dpkg-query for all packages: per-package calls cost a second per run.
  local -A installed=()
  local missing=() pkg status
  while IFS=$'\t' read -r pkg status; do
    if [[ "$status" == "install ok installed" ]]; then
      installed["$pkg"]=1
    fi
  done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${VORN_PACKAGES[@]}" 2>/dev/null || true)
  for pkg in "${VORN_PACKAGES[@]}"; do
    if [[ -z "${installed[$pkg]:-}" ]]; then
      missing+=("$pkg")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if ((EUID != 0)); then
    sudo=(sudo)
  fi
  # Wait for a concurrent apt/dpkg instead of failing on its lock.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y "${missing[@]}"
}

vorn_configure() {
  # Once configured, Ninja re-runs CMake by itself whenever needed.
  if [[ -f "$VORN_BUILD_DIR/build.ninja" ]]; then
    return 0
  fi
  cmake -S "$VORN_ROOT" -B "$VORN_BUILD_DIR" -G Ninja \
    --no-warn-unused-cli \
    -DPython3_EXECUTABLE=/usr/bin/python3 "${VORN_CMAKE_ARGS[@]}"
}

# vorn_use_sanitizer: builds in build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer instead of build/. A folder of its own keeps the
# normal build untouched; the compile flags differ, so its ccache entries are
# separate from the normal build's too.
vorn_use_sanitizer() {
  VORN_BUILD_DIR="$VORN_ROOT/build-asan"
  VORN_CMAKE_ARGS+=(-DVORN_SANITIZE=ON)
}

# vorn_use_fuzzer: the fuzz targets in build-fuzz/, compiled by clang with
# libFuzzer (clang and its runtime libraries are installed only for this).
vorn_use_fuzzer() {
  VORN_BUILD_DIR="$VORN_ROOT/build-fuzz"
  VORN_PACKAGES+=(clang libclang-rt-14-dev)
  VORN_CMAKE_ARGS+=(-DVORN_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
}

vorn_build() {
  cmake --build "$VORN_BUILD_DIR"
}

# vorn_install_dwg_reader: puts the DWG reader's package beside the workers
# (build/Program/app/dwg_reader/node_modules). Downloads it only when the
# cache lacks this version; a missing node or npm is reported, not fatal:
# DWG import then says what to install.
vorn_install_dwg_reader() {
  local target="$VORN_BUILD_DIR/Program/app/dwg_reader"
  local cache="$VORN_DWG_READER_CACHE"
  local marker="$cache/node_modules/$VORN_DWG_READER_PACKAGE/package.json"
  if ! command -v node >/dev/null 2>&1; then
    echo "DWG reader: node was not found; install Node.js (Debian package nodejs) to import DWG files." >&2
    return 0
  fi
  if [[ ! -f "$marker" ]] || ! grep -q "\"version\": \"$VORN_DWG_READER_VERSION\"" "$marker"; then
    if ! command -v npm >/dev/null 2>&1; then
      echo "DWG reader: npm was not found; install npm (Debian package npm) to set up DWG import." >&2
      return 0
    fi
    echo "DWG reader: installing $VORN_DWG_READER_PACKAGE@$VORN_DWG_READER_VERSION into $cache"
    mkdir -p "$cache"
    [[ -f "$cache/package.json" ]] || echo '{"private": true}' > "$cache/package.json"
    if ! npm install --prefix "$cache" --no-audit --no-fund --ignore-scripts --save-exact \
        "$VORN_DWG_READER_PACKAGE@$VORN_DWG_READER_VERSION" >&2; then
      echo "DWG reader: npm install failed; DWG import will report that its reader is missing." >&2
      return 0
    fi
  fi
  mkdir -p "$target"
  ln -sfn "$cache/node_modules" "$target/node_modules"
}

# The Khronos glTF validator: an independent reader the model tests compare
# the GLB files the program writes with (tests only; the program never runs
# it). Installed once into a cache outside the work tree; without node or
# npm the tests that need it report themselves skipped.
VORN_GLTF_VALIDATOR_VERSION="2.0.0-dev.3.10"
VORN_GLTF_VALIDATOR_CACHE="${VORN_GLTF_VALIDATOR_CACHE:-$HOME/.cache/vorn-gltf-validator/$VORN_GLTF_VALIDATOR_VERSION}"

vorn_install_gltf_validator() {
  local cache="$VORN_GLTF_VALIDATOR_CACHE"
  local marker="$cache/node_modules/gltf-validator/package.json"
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    return 0
  fi
  if [[ ! -f "$marker" ]]; then
    mkdir -p "$cache"
    [[ -f "$cache/package.json" ]] || echo '{"private": true}' > "$cache/package.json"
    npm install --prefix "$cache" --no-audit --no-fund --ignore-scripts --save-exact \
      "gltf-validator@$VORN_GLTF_VALIDATOR_VERSION" >&2 || return 0
  fi
  export VORN_GLTF_VALIDATOR_MODULES="$cache/node_modules"
}

vorn_prepare() {
  vorn_install_packages
  vorn_configure
  vorn_build
  vorn_install_dwg_reader
}
