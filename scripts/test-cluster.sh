#!/usr/bin/env bash
# Throwaway PostgreSQL cluster of the database tests (CTest fixture pg_cluster).
#
#   test-cluster.sh start DIR [PORT]   remove any stale cluster in DIR, start a new one
#                                      and create the templates the tests clone:
#                                        expedicao_template       the stand-in
#                                        expedicao_demo_template  the stand-in and the demo plant
#   test-cluster.sh stop DIR           stop it and remove DIR
set -euo pipefail

SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pg() { "$SCRIPTS/pg.sh" "$@"; }

command=${1:-}
dir=${2:-}
port=${3:-5432}
if [[ -z $dir ]]; then
  sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi

case $command in
  start)
    pg destroy "$dir"
    pg init "$dir" --fast --port "$port"
    pg start "$dir"
    pg createdb "$dir" expedicao_template
    pg createdb "$dir" expedicao_demo_template --demo
    # Cloning needs a template nobody is connected to: refuse connections to them.
    psql -X -q -v ON_ERROR_STOP=1 -d "$(pg url "$dir")" <<'SQL'
ALTER DATABASE expedicao_template WITH IS_TEMPLATE true ALLOW_CONNECTIONS false;
ALTER DATABASE expedicao_demo_template WITH IS_TEMPLATE true ALLOW_CONNECTIONS false;
SQL
    echo "test cluster ready: $(pg url "$dir")"
    ;;
  stop)
    pg destroy "$dir"
    ;;
  *)
    echo "test-cluster.sh: unknown command '$command' (start or stop)" >&2
    exit 2
    ;;
esac
