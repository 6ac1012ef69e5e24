#!/usr/bin/env bash
# Builds the project and opens the shipping desk through the host program, on the
# demo plant's database (scripts/demo-db.sh) or, when EXPEDICAO_CONNINFO is set, on
# that database instead (load it first with scripts/db-load.sh). Arguments go to
# the host program: [--modeless] [--module PATH] [--language N].
#
# Without a display the desk runs on a virtual display (Xvfb) served over VNC on
# localhost:5900 only (EXPEDICAO_VNC_PORT), with a password made for the run.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${EXPEDICAO_BUILD_DIR:-$ROOT/build}

"$ROOT/scripts/setup.sh"
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target expedicao-host K52904_TB31076

if [[ -n ${EXPEDICAO_CONNINFO:-} ]]; then
  conninfo=$EXPEDICAO_CONNINFO
else
  conninfo=$("$ROOT/scripts/demo-db.sh")
fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  port=${EXPEDICAO_VNC_PORT:-5900}
  display=:${EXPEDICAO_XVFB_DISPLAY:-77}
  state=$(mktemp -d)
  password=$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 8 || true)
  x11vnc -storepasswd "$password" "$state/passwd" >/dev/null 2>&1
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
  xvfb=$!
  cleanup() { kill "${vnc:-}" "$xvfb" 2>/dev/null || true; rm -rf "$state"; }
  trap cleanup EXIT
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
  x11vnc -display "$display" -localhost -rfbport "$port" -rfbauth "$state/passwd" \
         -forever -shared -quiet >"$state/x11vnc.log" 2>&1 &
  vnc=$!
  export DISPLAY=$display
  echo "run-desk: no display here, so the desk runs on a virtual display ($display)." >&2
  echo "run-desk: connect a VNC viewer to localhost:$port with the password $password" >&2
  echo "run-desk: (it listens on localhost only; from another machine: ssh -L $port:localhost:$port this-host)" >&2
  "$BUILD/src/host/expedicao-host" --conninfo "$conninfo" "$@"
  exit
fi

exec "$BUILD/src/host/expedicao-host" --conninfo "$conninfo" "$@"
