#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Arguments go to ctest
# (for example: scripts/test.sh -L db). BUILD_DIR picks another build directory.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
cd "$ROOT"

scripts/setup.sh
cmake -G Ninja -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD"
# A test still running after five minutes is hung: fail it rather than the whole run.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 300 "$@"
