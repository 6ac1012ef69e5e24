#!/usr/bin/env bash
# The demo's electronic-document gateway: builds and runs expedicao-demo-gateway, which
# answers the SEFAZ taxpayer registry query on http://127.0.0.1:8085 (the address the
# demo plant's quira_nfe.parametros names) from the files in
# src/integrations/demo_gateway/respostas/.
#
#   demo-gateway.sh [--credenciais-do-banco] [--porta N] [--respostas DIR]
#
# --credenciais-do-banco  require the user and password of company 1's gateway row of
#                         the demo database (scripts/demo-db.sh); they reach the program
#                         through its environment, never its command line
# Without it, EXPEDICAO_GATEWAY_USUARIO and EXPEDICAO_GATEWAY_SENHA, when set, are the
# credentials required; otherwise none are checked. Stop it with Ctrl+C.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${EXPEDICAO_BUILD_DIR:-$ROOT/build}

args=()
from_db=0
while (($#)); do
  case $1 in
    --credenciais-do-banco) from_db=1 ;;
    -h | --help) sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) args+=("$1") ;;
  esac
  shift
done

"$ROOT/scripts/setup.sh"
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target expedicao-demo-gateway

if ((from_db)); then
  conninfo=$("$ROOT/scripts/demo-db.sh")
  row=$(psql -X -At -F $'\t' -d "$conninfo" \
    -c "SELECT edoc_usuario, edoc_senha FROM quira_nfe.parametros WHERE codigo_empresa = 1")
  if [[ -z $row ]]; then
    echo "demo-gateway: the demo database has no gateway row for company 1" >&2
    exit 1
  fi
  EXPEDICAO_GATEWAY_USUARIO=${row%%$'\t'*}
  EXPEDICAO_GATEWAY_SENHA=${row#*$'\t'}
  export EXPEDICAO_GATEWAY_USUARIO EXPEDICAO_GATEWAY_SENHA
fi

exec "$BUILD/src/integrations/demo_gateway/expedicao-demo-gateway" "${args[@]}"
