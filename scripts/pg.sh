#!/usr/bin/env bash
# Private PostgreSQL clusters for the tests and the demo plant.
#
#   pg.sh init DIR [--fast] [--port N]   new cluster in DIR (UTF8, C.UTF-8, superuser postgres)
#   pg.sh start DIR [--tcp PORT]         start; Unix socket in DIR/socket, TCP only when asked
#   pg.sh stop DIR                       stop (fast shutdown); no-op when not running
#   pg.sh status DIR                     exit 0 running, 3 stopped, 4 not a cluster
#   pg.sh url DIR [DBNAME [USER]]        libpq connection string (defaults: postgres, postgres)
#   pg.sh createdb DIR NAME [--demo]     new database with the stand-in (and the demo plant)
#   pg.sh destroy DIR                    stop and remove the cluster and DIR
#
# --fast turns fsync off: for throwaway test clusters only. PGPORT_TCP=PORT works like
# --tcp PORT. The server never runs as root: when this script runs as root, the server
# binaries run as the "postgres" account (EXPEDICAO_PG_ACCOUNT), which owns the data.
# When that account cannot reach DIR (say DIR is under /root) or the socket path would
# be too long for a Unix socket, the data and the socket live under a short directory of
# their own and DIR/data and DIR/socket are symbolic links to them.
set -euo pipefail

PGBIN=${EXPEDICAO_PGBIN:-/usr/lib/postgresql/15/bin}
SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DEFAULT_PORT=5432
MARKER=.expedicao-pg
# Longest socket directory that leaves room for "/.s.PGSQL.NNNNN" in sun_path (108).
MAX_SOCKET_DIR=90

die() { echo "pg.sh: $*" >&2; exit 1; }
is_root() { ((EUID == 0)); }

usage() {
  sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# Account that runs the server when we are root: the owner of an existing data
# directory, otherwise the postgres system account.
server_account() {
  local dir=$1
  if [[ -e $dir/data/PG_VERSION ]]; then
    stat -c %U "$dir/data/PG_VERSION"
  else
    echo "${EXPEDICAO_PG_ACCOUNT:-postgres}"
  fi
}

# Runs a server binary as the cluster owner (from / so that no unreadable working
# directory gets in the way).
as_owner() {
  local dir=$1
  shift
  if is_root; then
    (cd / && runuser -u "$(server_account "$dir")" -- "$@")
  else
    "$@"
  fi
}

absolute_dir() {
  [[ -d $1 ]] || die "$1 is not a directory"
  (cd "$1" && pwd -P)
}

cluster_dir() {
  local dir
  dir=$(absolute_dir "$1")
  [[ -e $dir/$MARKER ]] || die "$dir is not a cluster made by pg.sh (run: pg.sh init $1)"
  echo "$dir"
}

data_dir() { readlink -m "$1/data"; }
socket_dir() { readlink -m "$1/socket"; }
need() { [[ -n ${1:-} ]] || usage; }

configured_port() {
  local port
  port=$(sed -n "s/^port = \([0-9]*\).*/\1/p" "$(data_dir "$1")/postgresql.conf" 2>/dev/null | tail -n 1)
  echo "${port:-$DEFAULT_PORT}"
}

# Port of the running server (postmaster.pid, line 4), else the configured one.
current_port() {
  local pidfile port=""
  pidfile=$(data_dir "$1")/postmaster.pid
  if [[ -r $pidfile ]]; then
    port=$(sed -n 4p "$pidfile")
  fi
  echo "${port:-$(configured_port "$1")}"
}

is_running() {
  local rc=0
  as_owner "$1" "$PGBIN/pg_ctl" -D "$(data_dir "$1")" status >/dev/null 2>&1 || rc=$?
  return $rc
}

# libpq quoting: a value with spaces, quotes or backslashes goes in single quotes.
conninfo_value() {
  local v=$1
  if [[ $v =~ [[:space:]\'\\] || -z $v ]]; then
    v=${v//\\/\\\\}
    v=${v//\'/\\\'}
    printf "'%s'" "$v"
  else
    printf '%s' "$v"
  fi
}

url_of() {
  local dir=$1 db=${2:-postgres} user=${3:-postgres}
  printf 'host=%s port=%s dbname=%s user=%s\n' \
    "$(conninfo_value "$(socket_dir "$dir")")" "$(current_port "$dir")" \
    "$(conninfo_value "$db")" "$(conninfo_value "$user")"
}

# Short private directory for data or socket when DIR itself will not do.
shadow_dir() {
  local dir=$1 key
  key=$(printf '%s' "$dir" | sha256sum | cut -c1-16)
  if is_root; then
    echo "${EXPEDICAO_PG_SHADOW:-/var/lib/expedicao/pg}/$key"
  else
    echo "/tmp/expedicao-pg-$(id -u)/$key"
  fi
}

owner_can_reach() {
  local dir=$1 account=$2
  (cd / && runuser -u "$account" -- test -x "$dir" -a -r "$dir")
}

# Creates (or re-creates, for a socket under /tmp after a reboot) a directory that
# only the cluster owner can enter.
private_dir() {
  local path=$1 account=$2
  mkdir -p "$path"
  chmod 700 "$path"
  if is_root; then
    chown "$account:" "$path"
  fi
}

cmd_init() {
  local dir="" fast=0 port=$DEFAULT_PORT
  while (($#)); do
    case $1 in
      --fast) fast=1 ;;
      --port) port=${2:?--port needs a number}; shift ;;
      -*) die "init: unknown option $1" ;;
      *) [[ -z $dir ]] || die "init: one directory only"; dir=$1 ;;
    esac
    shift
  done
  [[ -n $dir ]] || usage
  [[ $port =~ ^[0-9]+$ ]] || die "init: bad port $port"

  mkdir -p "$dir"
  dir=$(absolute_dir "$dir")
  if [[ -e $dir/$MARKER && -e $dir/data/PG_VERSION ]]; then
    echo "pg.sh: $dir already holds a cluster" >&2
    return 0
  fi
  if [[ -n $(ls -A "$dir") && ! -e $dir/$MARKER ]]; then
    die "init: $dir is not empty"
  fi
  [[ -x $PGBIN/initdb ]] || die "PostgreSQL 15 server binaries not found in $PGBIN (run scripts/setup.sh)"

  local account="" data=$dir/data socket=$dir/socket shadow
  shadow=$(shadow_dir "$dir")
  if is_root; then
    account=${EXPEDICAO_PG_ACCOUNT:-postgres}
    id "$account" >/dev/null 2>&1 || die "init: running as root needs the '$account' account (package postgresql)"
    if ! owner_can_reach "$dir" "$account"; then
      data=$shadow/data
      socket=$shadow/socket
    fi
  fi
  if ((${#socket} > MAX_SOCKET_DIR)); then
    socket=$shadow/socket
  fi

  if [[ $data != "$dir/data" || $socket != "$dir/socket" ]]; then
    mkdir -p "$(dirname "$shadow")"
    # In /tmp, a directory someone else made first is not ours to use.
    [[ -O $(dirname "$shadow") ]] || die "init: $(dirname "$shadow") belongs to another user"
    rm -rf "$shadow"
    mkdir -p "$shadow"
    chmod 755 "$shadow"
  fi
  private_dir "$data" "$account"
  private_dir "$socket" "$account"
  [[ $data == "$dir/data" ]] || ln -sfn "$data" "$dir/data"
  [[ $socket == "$dir/socket" ]] || ln -sfn "$socket" "$dir/socket"
  : >"$dir/$MARKER"

  local initdb_opts=(-D "$data" -U postgres -E UTF8 --locale=C.UTF-8
    --auth-local=trust --auth-host=scram-sha-256 --no-instructions)
  ((fast)) && initdb_opts+=(--no-sync)
  as_owner "$dir" "$PGBIN/initdb" "${initdb_opts[@]}" >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; die "init: initdb failed"; }

  {
    echo
    echo "# Private cluster of the shipping module (scripts/pg.sh)"
    echo "listen_addresses = ''"
    echo "port = $port"
    echo "unix_socket_directories = '$socket'"
    echo "unix_socket_permissions = 0700"
    echo "password_encryption = scram-sha-256"
    if ((fast)); then
      echo "# Throwaway test cluster: durability is not wanted"
      echo "fsync = off"
      echo "synchronous_commit = off"
      echo "full_page_writes = off"
    fi
  } >>"$data/postgresql.conf"

  # Trust on the socket only for the superuser and for the host's trusted accounts
  # (members of quira_confianca); every other role logs in with its password.
  cat >"$data/pg_hba.conf" <<'HBA'
# TYPE  DATABASE  USER              ADDRESS        METHOD
local   all       postgres                         trust
local   all       +quira_confianca                 trust
local   all       all                              scram-sha-256
host    all       all               127.0.0.1/32   scram-sha-256
host    all       all               ::1/128        scram-sha-256
HBA
  echo "pg.sh: cluster initialised in $dir" >&2
}

cmd_start() {
  local dir="" tcp=${PGPORT_TCP:-}
  while (($#)); do
    case $1 in
      --tcp) tcp=${2:?--tcp needs a port}; shift ;;
      -*) die "start: unknown option $1" ;;
      *) dir=$1 ;;
    esac
    shift
  done
  [[ -n $dir ]] || usage
  dir=$(cluster_dir "$dir")
  [[ -z $tcp || $tcp =~ ^[0-9]+$ ]] || die "start: bad TCP port $tcp"

  if is_running "$dir"; then
    [[ -z $tcp ]] || echo "pg.sh: already running; stop it first to change the TCP setting" >&2
    return 0
  fi
  # The socket directory may sit under /tmp, which a reboot empties.
  private_dir "$(readlink -m "$dir/socket")" "$(is_root && server_account "$dir" || true)"

  local data opts=""
  data=$(data_dir "$dir")
  if [[ -n $tcp ]]; then
    opts="-c listen_addresses=localhost -c port=$tcp"
  fi
  if ! as_owner "$dir" "$PGBIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 -s \
    ${opts:+-o "$opts"} start; then
    tail -n 20 "$data/server.log" >&2 || true
    die "start: the server did not start (log: $data/server.log)"
  fi
}

cmd_stop() {
  need "${1:-}"
  local dir=$1
  dir=$(cluster_dir "$dir")
  if is_running "$dir"; then
    as_owner "$dir" "$PGBIN/pg_ctl" -D "$(data_dir "$dir")" -m fast -w -t 60 -s stop
  fi
}

cmd_status() {
  need "${1:-}"
  local dir=$1
  if [[ ! -e $dir/$MARKER ]]; then
    echo "no cluster in $dir"
    return 4
  fi
  dir=$(cluster_dir "$dir")
  if is_running "$dir"; then
    echo "running: $(url_of "$dir")"
  else
    echo "stopped: $dir"
    return 3
  fi
}

cmd_url() {
  need "${1:-}"
  local dir=$1
  dir=$(cluster_dir "$dir")
  url_of "$dir" "${2:-postgres}" "${3:-postgres}"
}

cmd_createdb() {
  local dir="" name="" demo=()
  while (($#)); do
    case $1 in
      --demo) demo=(--demo) ;;
      -*) die "createdb: unknown option $1" ;;
      *) if [[ -z $dir ]]; then dir=$1; else name=$1; fi ;;
    esac
    shift
  done
  [[ -n $dir && -n $name ]] || usage
  dir=$(cluster_dir "$dir")
  echo 'CREATE DATABASE :"name";' |
    psql -X -q -v ON_ERROR_STOP=1 -v name="$name" -d "$(url_of "$dir")" >/dev/null
  "$SCRIPTS/db-load.sh" "$(url_of "$dir" "$name")" "${demo[@]}"
}

cmd_destroy() {
  need "${1:-}"
  local dir=$1
  [[ -e $dir ]] || return 0
  dir=$(absolute_dir "$dir")
  if [[ ! -e $dir/$MARKER ]]; then
    [[ -z $(ls -A "$dir") ]] || die "destroy: $dir was not made by pg.sh; not removing it"
    rmdir "$dir"
    return 0
  fi
  if [[ -e $dir/data/PG_VERSION ]] && is_running "$dir"; then
    as_owner "$dir" "$PGBIN/pg_ctl" -D "$(data_dir "$dir")" -m immediate -w -t 60 -s stop || true
  fi
  local link target
  for link in "$dir/data" "$dir/socket"; do
    if [[ -L $link ]]; then
      target=$(readlink -m "$link")
      rm -rf "$target"
      rmdir "$(dirname "$target")" 2>/dev/null || true
    fi
  done
  rm -rf "$dir"
}

(($#)) || usage
command=$1
shift
case $command in
  init) cmd_init "$@" ;;
  start) cmd_start "$@" ;;
  stop) cmd_stop "$@" ;;
  status) cmd_status "$@" ;;
  url) cmd_url "$@" ;;
  createdb) cmd_createdb "$@" ;;
  destroy) cmd_destroy "$@" ;;
  *) usage ;;
esac
