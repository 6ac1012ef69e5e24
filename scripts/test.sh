#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Arguments go to ctest
# (for example: scripts/test.sh -L db). BUILD_DIR picks another build directory.
#
# The build treats warnings as errors and checks the sources' formatting. Unless
# ctest arguments narrow the run, a second build without windows (EXPEDICAO_GUI=OFF,
# in BUILD_DIR-headless) proves the logic builds and passes its tests without Qt Gui
# or Widgets; EXPEDICAO_SKIP_HEADLESS=1 skips it.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
cd "$ROOT"

scripts/setup.sh

run_ctest() {
  # A test still running after five minutes is hung: fail it rather than the whole run.
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 300 "${@:2}"
}

cmake -G Ninja -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXPEDICAO_WERROR=ON
cmake --build "$BUILD" --target format-check
cmake --build "$BUILD"
run_ctest "$BUILD" "$@"

if (($# == 0)) && [[ ${EXPEDICAO_SKIP_HEADLESS:-0} != 1 ]]; then
  cmake -G Ninja -S . -B "$BUILD-headless" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DEXPEDICAO_WERROR=ON -DEXPEDICAO_GUI=OFF -DEXPEDICAO_BUILD_BENCH=OFF
  cmake --build "$BUILD-headless"
  run_ctest "$BUILD-headless"
fi
