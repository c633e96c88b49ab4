# Sourced by scripts/test and scripts/roundtrip-fuzz: throwaway PostgreSQL and MariaDB
# servers on free loopback ports in a temporary folder, and a German locale compiled there.
# The sourcing script defines die(), sets $work to a new temporary folder and, on every way
# out, calls stop_servers and removes $work. Then:
#   prepare_server_user; start_postgres; start_mariadb; make_test_locale
# The servers' addresses are exported in ORV_PG_* and ORV_MY_* (see README.md). A sourcing
# script may add settings of its own to PostgreSQL's command line in pg_server_options.

readonly START_SECONDS=60 # a server that does not answer by then has failed
readonly STOP_SECONDS=30  # then it is killed

server_pids=()
pg_server_options=()

stop_server() {
  local pid=$1 signal=$2 waited=0
  kill -"$signal" "$pid" 2>/dev/null || return 0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt $((STOP_SECONDS * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  # Each server leads its own process group: this takes any helper it left behind.
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# Stops every server started so far.
stop_servers() {
  local entry
  for entry in "${server_pids[@]}"; do stop_server "${entry%:*}" "${entry#*:}"; done
  server_pids=()
}

readonly SERVER_USER=orv-test
as_server=()

# PostgreSQL refuses to run as root, and MariaDB should not: as root, both run as a
# system user of their own that owns the temporary folder.
prepare_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    if ! getent passwd "$SERVER_USER" >/dev/null; then
      useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$SERVER_USER" || die "cannot create the user $SERVER_USER"
    fi
    as_server=(setpriv --reuid="$SERVER_USER" --regid="$SERVER_USER" --clear-groups --)
    chown "$SERVER_USER:" "$work"
  fi
  chmod 700 "$work"
}

run_as_server() {
  "${as_server[@]}" "$@"
}

# MariaDB syncs every table file it creates or renames whatever its settings say, and on a
# disk with slow syncs a schema round trip then waits on them for minutes while the processor
# idles: the servers run with their syncs made no-ops (eatmydata), as a server that lives for
# one test run needs no durability.
no_sync=()
if command -v eatmydata >/dev/null 2>&1; then no_sync=(eatmydata); fi

random_secret() {
  od -An -tx1 -N12 /dev/urandom | tr -d ' \n'
}

# True when any TCP socket, IPv4 or IPv6, in any state, holds this local port.
port_in_use() {
  local hex table tables=()
  hex=$(printf ':%04X' "$1")
  for table in /proc/net/tcp /proc/net/tcp6; do [ -r "$table" ] && tables+=("$table"); done
  awk -v port="$hex" 'FNR > 1 && substr($2, length($2) - 4) == port { found = 1 }
                      END { exit !found }' "${tables[@]}"
}

taken_ports=()

# A port below Linux's ephemeral range, so outgoing connections do not take it meanwhile.
free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 12000))
    [[ " ${taken_ports[*]} " == *" $port "* ]] && continue
    port_in_use "$port" && continue
    taken_ports+=("$port")
    echo "$port"
    return 0
  done
  die "no free loopback port found"
}

log_tail() {
  echo "--- last lines of $1:" >&2
  tail -n 30 "$1" >&2
  echo "---" >&2
}

# Waits until "$@" succeeds while the server process $1 lives, keeping the last try's
# output in $2. Fails with 1 when the server exits, with 2 when the time runs out.
wait_for_server() {
  local pid=$1 output=$2 waited=0
  shift 2
  until "$@" >"$output" 2>&1; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$waited" -ge $((START_SECONDS * 10)) ] && return 2
    sleep 0.1
    waited=$((waited + 1))
  done
}

# Starts the command after "--" as a server in its own process group with its output in
# the log; on a port taken meanwhile, tries again on another. Sets server_port.
# launch_server NAME LOG STOP_SIGNAL READY_FUNCTION -- COMMAND (with @PORT@ for the port)
launch_server() {
  local name=$1 log=$2 signal=$3 ready=$4 pid
  shift 5
  for _ in 1 2 3; do
    server_port=$(free_port)
    setsid "${@//@PORT@/$server_port}" >"$log" 2>&1 </dev/null &
    pid=$!
    server_pids+=("$pid:$signal")
    local outcome=0
    wait_for_server "$pid" "$log.ready" "$ready" "$server_port" || outcome=$?
    [ "$outcome" -eq 0 ] && return 0
    if [ "$outcome" -eq 2 ] || ! grep -q 'Address already in use' "$log"; then
      log_tail "$log"
      log_tail "$log.ready"
      [ "$outcome" -eq 2 ] && die "$name did not answer within $START_SECONDS seconds (logs above)"
      die "$name stopped while starting (logs above)"
    fi
    stop_server "$pid" "$signal"
  done
  log_tail "$log"
  die "$name found no free port"
}

start_postgres() {
  local bin dir=$work/pg
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$bin/initdb" ] || die "no PostgreSQL server under /usr/lib/postgresql (run scripts/setup)"
  run_as_server mkdir "$dir"

  export ORV_PG_HOST=127.0.0.1 ORV_PG_USER=orv_test ORV_PG_PASSWORD ORV_PG_DATABASE=orv_test
  ORV_PG_PASSWORD=$(random_secret)
  printf '%s\n' "$ORV_PG_PASSWORD" | run_as_server tee "$dir/password" >/dev/null
  run_as_server "$bin/initdb" --pgdata="$dir/data" --username="$ORV_PG_USER" \
    --pwfile="$dir/password" --encoding=UTF8 --locale=C --no-sync --no-instructions \
    >"$dir/initdb.log" 2>&1 || { log_tail "$dir/initdb.log"; die "initdb failed"; }
  # Passwords everywhere, as a user's server would ask for them. With TLS the server also
  # offers it (clients that ask nothing keep libpq's "prefer"), and the members of the role
  # orv_ssl_only may log in over TLS alone, as a hostssl-only rule of a user's server has it.
  local tls_options=() hba=('local all all scram-sha-256')
  if test_tls_files; then
    tls_options=(-c ssl=on -c ssl_cert_file="$work/tls/server.pem" -c ssl_key_file="$work/tls/server-key.pem")
    hba+=('hostnossl all +orv_ssl_only 127.0.0.1/32 reject')
  fi
  hba+=('host all all 127.0.0.1/32 scram-sha-256')
  printf '%s\n' "${hba[@]}" | run_as_server tee "$dir/data/pg_hba.conf" >/dev/null

  pg_ready() { "$bin/pg_isready" -t 2 -h 127.0.0.1 -p "$1" -U "$ORV_PG_USER" -d postgres; }
  # Durability is worth nothing in a server that lives for one test run.
  launch_server PostgreSQL "$dir/server.log" INT pg_ready -- \
    "${as_server[@]}" "${no_sync[@]}" "$bin/postgres" -D "$dir/data" -c listen_addresses=127.0.0.1 \
    -c port=@PORT@ -c unix_socket_directories="$dir" -c fsync=off \
    -c synchronous_commit=off -c full_page_writes=off "${tls_options[@]}" "${pg_server_options[@]}"
  export ORV_PG_PORT=$server_port
  # The tests apply every script with psql: Debian's psql on the PATH is a Perl wrapper that
  # picks a cluster and then starts this same client, four times as costly a call.
  export PATH=$bin:$PATH

  PGPASSWORD=$ORV_PG_PASSWORD "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$ORV_PG_HOST" \
    -p "$ORV_PG_PORT" -U "$ORV_PG_USER" -d postgres -c "CREATE DATABASE $ORV_PG_DATABASE" \
    -c "CREATE ROLE orv_ssl_only NOLOGIN" \
    >"$dir/setup.log" 2>&1 ||
    { log_tail "$dir/setup.log"; die "PostgreSQL: cannot create the test database"; }
  if [ "${#tls_options[@]}" -gt 0 ]; then export ORV_PG_SSL_CA=$work/tls/ca.pem; fi
  echo "test: PostgreSQL on $ORV_PG_HOST:$ORV_PG_PORT"
}

# A CA and a server certificate signed by it for 127.0.0.1, in folder $1, readable by the
# server's user (the key by it alone, as PostgreSQL insists).
make_tls_files() {
  local dir=$1
  run_as_server mkdir "$dir"
  run_as_server openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=orv test CA" \
    -keyout "$dir/ca-key.pem" -out "$dir/ca.pem" &&
    run_as_server openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
      -keyout "$dir/server-key.pem" -out "$dir/server.csr" &&
    printf 'subjectAltName=IP:127.0.0.1\n' | run_as_server tee "$dir/san.ext" >/dev/null &&
    run_as_server openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" \
      -CAkey "$dir/ca-key.pem" -CAcreateserial -days 2 -extfile "$dir/san.ext" \
      -out "$dir/server.pem" &&
    run_as_server chmod 600 "$dir/server-key.pem"
}

# The run's TLS files in $work/tls, made by the first server that asks; fails (and says why
# once) when openssl is missing or cannot make them: both servers then run without TLS.
tls_state=
test_tls_files() {
  if [ -z "$tls_state" ]; then
    tls_state=failed
    if command -v openssl >/dev/null && make_tls_files "$work/tls" >"$work/tls.log" 2>&1; then
      tls_state=made
    else
      echo "test: the servers run without TLS (see $work/tls.log)" >&2
    fi
  fi
  [ "$tls_state" = made ]
}

start_mariadb() {
  local dir=$work/my user_option=()
  command -v mariadbd >/dev/null || PATH=$PATH:/usr/sbin
  command -v mariadbd >/dev/null || die "no MariaDB server (run scripts/setup)"
  [ "${#as_server[@]}" -gt 0 ] && user_option=(--user="$SERVER_USER")
  run_as_server mkdir "$dir" "$dir/tmp"

  export ORV_MY_HOST=127.0.0.1 ORV_MY_USER=orv_test ORV_MY_PASSWORD ORV_MY_DATABASE=orv_test
  ORV_MY_PASSWORD=$(random_secret)
  # The grant tables are not loaded while the data folder is made, so the server creates
  # the test user as it starts; "IF NOT EXISTS" lets a restart on another port repeat it.
  # The test user logs in over TCP only; root keeps the default socket login.
  printf '%s\n' \
    "CREATE DATABASE IF NOT EXISTS \`$ORV_MY_DATABASE\`;" \
    "CREATE USER IF NOT EXISTS '$ORV_MY_USER'@'127.0.0.1' IDENTIFIED BY '$ORV_MY_PASSWORD';" \
    "GRANT ALL PRIVILEGES ON *.* TO '$ORV_MY_USER'@'127.0.0.1' WITH GRANT OPTION;" |
    run_as_server tee "$dir/init.sql" >/dev/null
  mariadb-install-db --no-defaults --datadir="$dir/data" "${user_option[@]}" \
    --skip-test-db --skip-name-resolve \
    >"$dir/install.log" 2>&1 || { log_tail "$dir/install.log"; die "mariadb-install-db failed"; }

  # A certificate authority of its own and a server certificate for 127.0.0.1, so that TLS
  # connections can verify the server; the CA reaches the tests in ORV_MY_SSL_CA. Without
  # openssl the server runs without TLS and the tests that need it are skipped.
  local tls_options=()
  if test_tls_files; then
    tls_options=(--ssl-ca="$work/tls/ca.pem" --ssl-cert="$work/tls/server.pem"
      --ssl-key="$work/tls/server-key.pem")
    export ORV_MY_SSL_CA=$work/tls/ca.pem
  fi

  my_ready() {
    MYSQL_PWD=$ORV_MY_PASSWORD mariadb --no-defaults --connect-timeout=2 --protocol=tcp \
      -h 127.0.0.1 -P "$1" -u "$ORV_MY_USER" -e 'SELECT 1' "$ORV_MY_DATABASE"
  }
  launch_server MariaDB "$dir/server.log" TERM my_ready -- \
    "${no_sync[@]}" mariadbd --no-defaults --datadir="$dir/data" "${user_option[@]}" \
    --bind-address=127.0.0.1 --port=@PORT@ --socket="$dir/mariadbd.sock" \
    --pid-file="$dir/mariadbd.pid" --tmpdir="$dir/tmp" --init-file="$dir/init.sql" \
    --skip-name-resolve --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
    --innodb-flush-method=fsync \
    "${tls_options[@]}"
  export ORV_MY_PORT=$server_port
  echo "test: MariaDB on $ORV_MY_HOST:$ORV_MY_PORT"
}

# A German locale (decimal comma) for the tests that prove our number texts ignore the
# locale; compiled into the temporary folder, so the machine's locales stay as they are.
make_test_locale() {
  local dir=$work/locale
  mkdir -p "$dir"
  if [ -e /usr/share/i18n/locales/de_DE ] &&
    localedef -c -i de_DE -f UTF-8 "$dir/de_DE.utf8" >"$dir/localedef.log" 2>&1; then
    export ORV_TEST_LOCALE_DIR=$dir
  else
    echo "test: no German locale could be made (see $dir/localedef.log)" >&2
  fi
}

