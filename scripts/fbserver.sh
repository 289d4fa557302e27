#!/usr/bin/env bash
# Starts or stops a Firebird server for the tests, listening on 127.0.0.1 only.
#
#   source scripts/fbserver.sh start   -> exports FIREBIRD_TEST_SERVER, FIREBIRD_TEST_USER,
#                                         FIREBIRD_TEST_PASSWORD, FIREBIRD_TEST_DIR, and
#                                         FIREBIRD_TEST_USERS_PASSWORD (the test people's)
#   scripts/fbserver.sh stop
#   scripts/fbserver.sh pause | resume -> stops the running server and starts it again as it was
#
# SYSDBA and the test people get new random passwords on every start, so no password is
# written anywhere.
# Needs root (the server runs as the firebird account) and the firebird3.0-server package.

fb_conf=/etc/firebird/3.0/firebird.conf
fb_security=/var/lib/firebird/3.0/system/security3.fdb
fb_pidfile=/run/firebird3.0/inventario-pruebas.pid
fb_port=${FIREBIRD_TEST_PORT:-3050}

fb_as_firebird() { setpriv --reuid=firebird --regid=firebird --init-groups "$@"; }

fb_stop() {
  if [[ -f $fb_pidfile ]]; then
    local pid; pid=$(cat "$fb_pidfile")
    kill -TERM "$pid" 2>/dev/null && for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$fb_pidfile"
  fi
}

fb_launch() {
  # Started directly (not through a shell function, which would fork a subshell whose pid
  # is not the server's), and detached from our output so that nobody waits on its pipe.
  setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird \
    </dev/null >>/var/log/firebird/inventario-pruebas.log 2>&1 &
  echo $! >"$fb_pidfile"
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$fb_port") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "fbserver: the server did not open port $fb_port" >&2
  return 1
}

fb_start() {
  fb_stop
  # Installing the package may have started its own service; the tests need the port.
  if (exec 3<>"/dev/tcp/127.0.0.1/$fb_port") 2>/dev/null && pgrep -x firebird >/dev/null; then
    echo "fbserver: stopping the firebird service that holds port $fb_port"
    pkill -TERM -x firebird
    for _ in $(seq 100); do pgrep -x firebird >/dev/null || break; sleep 0.1; done
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$fb_port") 2>/dev/null; then
    echo "fbserver: port $fb_port is already taken; stop that server first" >&2; return 1
  fi
  install -d -o firebird -g firebird -m 0770 /run/firebird3.0 /tmp/firebird
  install -d /var/log/firebird
  # Loopback only: these machines may not listen anywhere else.
  if grep -q '^RemoteBindAddress' "$fb_conf"; then
    sed -i 's/^RemoteBindAddress = .*/RemoteBindAddress = 127.0.0.1/' "$fb_conf"
  else
    echo 'RemoteBindAddress = 127.0.0.1' >>"$fb_conf"
  fi
  sed -i "s/^#\?RemoteServicePort = .*/RemoteServicePort = $fb_port/" "$fb_conf"

  FIREBIRD_TEST_PASSWORD=$(head -c 32 /dev/urandom | base64 | tr -dc A-Za-z0-9 | head -c 20)
  # The people the tests sign in as (tests/prueba/entornoprueba.h): ordinary logins, never
  # the owner, with one password of their own.
  FIREBIRD_TEST_USERS_PASSWORD=$(head -c 32 /dev/urandom | base64 | tr -dc A-Za-z0-9 | head -c 20)
  {
    echo "CREATE OR ALTER USER SYSDBA PASSWORD '$FIREBIRD_TEST_PASSWORD' USING PLUGIN Srp;"
    for u in OPERARIO DESPACHO SUPERVISOR ADMIN; do
      echo "CREATE OR ALTER USER \"$u\" PASSWORD '$FIREBIRD_TEST_USERS_PASSWORD' USING PLUGIN Srp;"
    done
    echo "COMMIT;"
  } | fb_as_firebird isql-fb -q -user SYSDBA "$fb_security" >/dev/null || return 1

  fb_launch
  FIREBIRD_TEST_DIR=${FIREBIRD_TEST_DIR:-/var/tmp/inventario-pruebas}
  install -d -o firebird -g firebird -m 0770 "$FIREBIRD_TEST_DIR"
  export FIREBIRD_TEST_SERVER="127.0.0.1/$fb_port" FIREBIRD_TEST_USER=SYSDBA \
    FIREBIRD_TEST_PASSWORD FIREBIRD_TEST_USERS_PASSWORD FIREBIRD_TEST_DIR
  echo "fbserver: listening on 127.0.0.1:$fb_port"
}

case "${1:-}" in
  start) fb_start ;;
  stop) fb_stop ;;
  # A restart in two steps, for the tests of a server that goes away under a running
  # window: the same port, users and passwords when it comes back.
  pause) fb_stop ;;
  resume) [[ -f $fb_pidfile ]] || fb_launch ;;
  *) echo "usage: source scripts/fbserver.sh start | scripts/fbserver.sh stop|pause|resume" >&2 ;;
esac
