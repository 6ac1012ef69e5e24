#!/usr/bin/env bash
# Loads the stand-in of the host's database into an empty database:
#
#   db-load.sh CONNSTR [--demo]
#
# applies db/schema/*.sql in name order and, with --demo, db/demo/*.sql after them,
# each file in a transaction of its own, stopping at the first error. CONNSTR is a
# libpq connection string or URI of a role that may create roles and schemas (a
# superuser). The demo's workstation row is written for this machine's name
# (EXPEDICAO_TERMINAL overrides it).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

conninfo=""
demo=0
while (($#)); do
  case $1 in
    --demo) demo=1 ;;
    -h | --help) sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "db-load.sh: unknown option $1" >&2; exit 2 ;;
    *) conninfo=$1 ;;
  esac
  shift
done
if [[ -z $conninfo ]]; then
  echo "usage: db-load.sh CONNSTR [--demo]" >&2
  exit 2
fi

terminal=${EXPEDICAO_TERMINAL:-$(hostname | cut -c1-15 | tr '[:lower:]' '[:upper:]')}

export LC_ALL=C # name order, whatever the caller's locale
files=("$ROOT"/db/schema/*.sql)
if ((demo)); then
  files+=("$ROOT"/db/demo/*.sql)
fi

# One psql session; every file between its own BEGIN and COMMIT. psql reports an
# error with the file name and line, and ON_ERROR_STOP ends the load there.
{
  echo "SET client_min_messages = warning;"
  for f in "${files[@]}"; do
    [[ -e $f ]] || continue
    echo "BEGIN;"
    printf "\\\\i '%s'\n" "${f//\'/\'\'}"
    echo "COMMIT;"
  done
} | psql -X -q -v ON_ERROR_STOP=1 -v terminal="$terminal" -d "$conninfo" -f - >/dev/null
