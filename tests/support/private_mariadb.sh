#!/usr/bin/env bash
# A MariaDB server of one test's own, for the tests that change the server's global settings
# (sql_mode, max_allowed_packet), which would reach every other test on the shared server:
#   tests/support/private_mariadb.sh OWNER_PID
# It starts the server as scripts/test starts its own, prints its address as lines
# "ORV_MY_HOST=...", "ORV_MY_PORT=...", "ORV_MY_USER=...", "ORV_MY_PASSWORD=...",
# "ORV_MY_DATABASE=...", its own process id as "PID=..." and then "ready", and runs until it gets TERM or the process
# OWNER_PID has ended; then it stops the server and removes its folder.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
owner=${1:?the process id of the test that owns the server}

die() {
  echo "private_mariadb: $*" >&2
  exit 1
}

work_root=/tmp
[ -w /dev/shm ] && work_root=/dev/shm
work=$(mktemp -d "$work_root/orv-private-my.XXXXXX") || die "cannot make a folder"

# shellcheck source=scripts/test-servers.sh
source "$root/scripts/test-servers.sh"

cleanup() {
  trap - EXIT TERM INT HUP
  stop_servers
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 0' TERM INT HUP

prepare_server_user
start_mariadb >/dev/null
for name in ORV_MY_HOST ORV_MY_PORT ORV_MY_USER ORV_MY_PASSWORD ORV_MY_DATABASE; do
  echo "$name=${!name}"
done
echo "PID=$$"
echo ready

while kill -0 "$owner" 2>/dev/null; do
  sleep 0.5 &
  wait $!
done
