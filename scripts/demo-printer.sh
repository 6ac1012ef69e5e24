#!/usr/bin/env bash
# The demo's label printer: a capture printer on a local TCP port (a port-9100 label
# printer) that saves each job it receives to a numbered file, and a way to print a
# demo box label to it.
#
#   demo-printer.sh [--porta N] [--pasta DIR]
#       listen on 127.0.0.1:N (9100) and save each job as DIR/job-NNNN.zpl (DIR:
#       ${XDG_STATE_HOME:-~/.local/state}/expedicao/impressora); stop it with Ctrl+C
#   demo-printer.sh --imprimir CAIXA [--porta N] [--layout N] [--empresa N] [--resolucao R]
#       print the label of box CAIXA with layout N (20, the demo's ZPL box label; 21,
#       the same label as a line layout) of the demo database (scripts/demo-db.sh, or
#       EXPEDICAO_CONNINFO) to socket://127.0.0.1:N; resolution 1 (203 dpi) or 2
#       (300 dpi), else the workstation's
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${EXPEDICAO_BUILD_DIR:-$ROOT/build}
STATE=${EXPEDICAO_STATE_DIR:-${XDG_STATE_HOME:-$HOME/.local/state}/expedicao}

porta=9100
pasta=$STATE/impressora
caixa=
extra=()
while (($#)); do
  case $1 in
    --porta) porta=${2:?--porta needs a number}; shift ;;
    --pasta) pasta=${2:?--pasta needs a folder}; shift ;;
    --imprimir) caixa=${2:?--imprimir needs a box number}; shift ;;
    --layout | --empresa | --resolucao) extra+=("$1" "${2:?$1 needs a value}"); shift ;;
    -h | --help) sed -n '2,13p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "demo-printer.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

"$ROOT/scripts/setup.sh"
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [[ -n $caixa ]]; then
  cmake --build "$BUILD" --target expedicao-imprime-etiqueta >/dev/null
  conninfo=${EXPEDICAO_CONNINFO:-$("$ROOT/scripts/demo-db.sh")}
  exec "$BUILD/src/devices/impressao/demo/expedicao-imprime-etiqueta" --conninfo "$conninfo" \
    --caixa "$caixa" --porta "socket://127.0.0.1:$porta" "${extra[@]}"
fi

cmake --build "$BUILD" --target expedicao-demo-printer >/dev/null
exec "$BUILD/src/devices/impressao/demo/expedicao-demo-printer" --porta "$porta" --pasta "$pasta"
