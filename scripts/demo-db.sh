#!/usr/bin/env bash
# The demo plant's database on a private cluster of this user:
#
#   demo-db.sh [--user USER]   start it (creating and loading it on first use) and
#                              print its connection string (user expedicao by default)
#   demo-db.sh stop            stop the cluster
#
# The cluster lives in ${XDG_STATE_HOME:-$HOME/.local/state}/expedicao/pg and survives
# between runs. Its database "expedicao" holds the stand-in and the demo plant; when
# the files under db/ change, the database is dropped and loaded again. Use it with
#   psql "$(scripts/demo-db.sh)"
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
STATE=${EXPEDICAO_STATE_DIR:-${XDG_STATE_HOME:-$HOME/.local/state}/expedicao}
PGDIR=$STATE/pg
DATABASE=expedicao
pg() { "$ROOT/scripts/pg.sh" "$@"; }

user=expedicao
while (($#)); do
  case $1 in
    stop) [[ -e $PGDIR ]] && pg stop "$PGDIR"; exit 0 ;;
    --user) user=${2:?--user needs a role name}; shift ;;
    -h | --help) sed -n '2,12p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "demo-db.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

"$ROOT/scripts/setup.sh"
mkdir -p "$STATE"
if [[ ! -e $PGDIR/data/PG_VERSION ]]; then
  pg destroy "$PGDIR"
  pg init "$PGDIR"
fi
pg start "$PGDIR"

# What was loaded: the names and contents of every file under db/.
checksum=$(cd "$ROOT" && find db -type f -name '*.sql' | LC_ALL=C sort | xargs sha256sum | sha256sum | cut -d' ' -f1)
loaded=$(cat "$STATE/db.sha256" 2>/dev/null || true)
exists=$(psql -X -At -d "$(pg url "$PGDIR")" -v name="$DATABASE" \
  <<<"SELECT count(*) FROM pg_database WHERE datname = :'name';")

if [[ $exists != 1 || $loaded != "$checksum" ]]; then
  echo "demo-db: loading the demo plant into database $DATABASE" >&2
  rm -f "$STATE/db.sha256"
  psql -X -q -v ON_ERROR_STOP=1 -d "$(pg url "$PGDIR")" -v name="$DATABASE" \
    <<<'SET client_min_messages = warning; DROP DATABASE IF EXISTS :"name" WITH (FORCE);' >/dev/null
  pg createdb "$PGDIR" "$DATABASE" --demo
  echo "$checksum" >"$STATE/db.sha256"
fi

pg url "$PGDIR" "$DATABASE" "$user"
