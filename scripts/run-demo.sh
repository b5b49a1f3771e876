#!/usr/bin/env bash
# Installs what the terminal needs, builds it and starts it on the embedded database with
# the demo plant (created on first start in build/demo-data). The terminal starts as a plant
# terminal does: it checks its version against an update server, here the demo update
# server on loopback serving build/demo-update (built from demo/update/), and refreshes its
# move-ticket template from there. The server stops when the terminal ends.
#
# Extra arguments are passed to the terminal, e.g. --sql-trace build/demo-data/trace.sql
# DEMO_SERVER_VERSION=9.9 scripts/run-demo.sh shows the signed update chain: the terminal
# runs from the Debian package unpacked into build/demo-data/root under the kiosk supervisor;
# the server offers the same package as version 9.9, signed with a demo release key made for
# this run only (its public part is the demo root's update keyring). The terminal writes its
# update request and ends; this script then does what the package's systemd units do on a
# panel PC: it runs the update service (download, gpgv, checks; the package is unpacked there
# instead of installed with apt-get) and starts the session again.
#
# scripts/run-demo.sh --tds runs the terminal on the real SQL Server path instead: unixODBC
# and FreeTDS ("SQL Server", the package's freetds.conf) to the loopback TDS peer
# (build/talo-tdspeer, a test tool) on 127.0.0.1:1433, which runs the demo plant in
# build/demo-data/tds/plant.sqlite. The terminal is built a second time in build-tds with the
# server address 127.0.0.1, since it writes the built-in address into conf.ini at every
# start. The peer's log (every request and statement it received) is
# build/demo-data/tds/peer.log.
set -euo pipefail
cd "$(dirname "$0")/.."
tds=0
if [[ "${1:-}" == "--tds" ]]; then
    tds=1
    shift
fi
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
mkdir -p build/demo-data

root=build/demo-update
server_args=()
program=./build/rovez_talo
launcher=()
if [[ -n "${DEMO_SERVER_VERSION:-}" ]]; then
    cmake --build build --target package
    deb=build/rovez-talo_$(tr -d '\r\n' < build/TALO_pnversion.txt)_$(dpkg --print-architecture).deb
    demo_root=$PWD/build/demo-data/root
    rm -rf "$demo_root"
    dpkg-deb -x "$deb" "$demo_root"
    newer=$(bash scripts/make-update-package.sh "$deb" "$DEMO_SERVER_VERSION" build/demo-data/packages)
    # The demo release key lives in a GnuPG home of this run and goes with it.
    GNUPGHOME=$(mktemp -d)
    export GNUPGHOME
    key="ROVEZ_TALO demo release <demo@example.org>"
    gpg --batch --quiet --pinentry-mode loopback --passphrase '' --quick-gen-key "$key" ed25519 sign never 2>/dev/null
    bash packaging/sign-release.sh "$key" "$newer" >/dev/null
    gpg --batch --export "$key" >"$demo_root/etc/rovez-talo/update-keyring.gpg"
    server_args=(--version "$DEMO_SERVER_VERSION" --package "$newer")
    program=$demo_root/opt/rovez-talo/rovez_talo
    # As on a panel PC: the session lasts until the terminal and what it started have ended.
    launcher=(./build/talo-kiosk --restart-delay 3)
    echo "demo update: version $DEMO_SERVER_VERSION offered as $newer (signed); log in build/demo-data/update.log"
fi

port_file=$(mktemp)
./build/talo-update-server --root "$root" --port-file "$port_file" "${server_args[@]}" \
    > build/demo-data/update-server.log 2>&1 &
server_pid=$!
stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    rm -f "$port_file"
    if [[ -n "${GNUPGHOME:-}" ]]; then rm -rf "$GNUPGHOME"; fi
}
trap stop_server EXIT

for _ in $(seq 100); do
    [[ -s "$port_file" ]] && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "the demo update server did not start:" >&2
        cat build/demo-data/update-server.log >&2
        exit 1
    fi
    sleep 0.05
done
port=$(cat "$port_file" 2>/dev/null || true)
if [[ -z "$port" ]]; then
    echo "the demo update server gave no port" >&2
    exit 1
fi
echo "demo update server on http://127.0.0.1:$port (log: build/demo-data/update-server.log)"

data=build/demo-data
data_args=(--demo)
if [[ $tds == 1 ]]; then
    cmake -S . -B build-tds -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVEZ_DB_SERVER=127.0.0.1
    cmake --build build-tds -j2 --target rovez_talo
    mkdir -p build/demo-data/tds
    address=$(getent ahostsv4 "$(hostname)" | awk '{print $1}' | tail -n 1)
    ./build/talo-tdspeer --database-file build/demo-data/tds/plant.sqlite --demo-plant "${address:-127.0.0.1}" \
        --port 1433 > build/demo-data/tds/peer.log 2>&1 < /dev/null &
    peer_pid=$!
    stop_all() {
        kill "$peer_pid" 2>/dev/null || true
        wait "$peer_pid" 2>/dev/null || true
        stop_server
    }
    trap stop_all EXIT
    for _ in $(seq 100); do
        grep -q '^listening' build/demo-data/tds/peer.log 2>/dev/null && break
        if ! kill -0 "$peer_pid" 2>/dev/null; then
            echo "the TDS peer did not start (is 127.0.0.1:1433 in use?):" >&2
            cat build/demo-data/tds/peer.log >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "TDS peer on 127.0.0.1:1433 (log: build/demo-data/tds/peer.log)"
    export FREETDSCONF=$PWD/packaging/freetds.conf
    program=./build-tds/rovez_talo
    data=build/demo-data/tds
    data_args=()
fi

# The demo plant's press: a simulated PLC on a free loopback port, a part every 6 s, standing
# still for three minutes after the 40th part and restarting after the 120th; the terminal
# reads its counter through [MACHINE] in conf.ini (rewritten here for this run's port).
sim_log=$data/machinesim.log
./build/talo-machinesim --modbus-port 0 --cycle-ms 6000 --script "stop@40=180000,reset@120" >"$sim_log" 2>&1 &
sim_pid=$!
stop_simulator() {
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    if declare -F stop_all >/dev/null; then stop_all; else stop_server; fi
}
trap stop_simulator EXIT
for _ in $(seq 100); do grep -q '^READY' "$sim_log" 2>/dev/null && break; sleep 0.05; done
sim_port=$(sed -n 's/^READY modbus=//p' "$sim_log")
if [[ -n "$sim_port" ]]; then
    touch "$data/conf.ini"
    # conf.ini holds the connection's password: the new file gets the old one's mode.
    awk '/^\[/{skip=($0 ~ /^\[MACHINE\]\r?$/)} !skip' "$data/conf.ini" >"$data/conf.ini.new"
    chmod --reference="$data/conf.ini" "$data/conf.ini.new"
    printf '[MACHINE]\nSOURCE=MODBUS_TCP\nHOST=127.0.0.1\nPORT=%s\nREGISTER=0\nWIDTH=16\nPOLL_MS=1000\n' \
        "$sim_port" >>"$data/conf.ini.new"
    mv "$data/conf.ini.new" "$data/conf.ini"
    echo "demo machine: simulated press PLC on 127.0.0.1:$sim_port (log: $sim_log)"
fi
extra=()
while :; do
    status=0
    "${launcher[@]}" "$program" --data-dir "$data" "${data_args[@]}" --windowed --update-server "http://127.0.0.1:$port" \
        "${extra[@]}" "$@" || status=$?
    # A session that ended with an update request: what rovez-talo-update.path and
    # rovez-talo-update.service do on a panel PC (there as root, with apt-get).
    if [[ -z "${DEMO_SERVER_VERSION:-}" || ! -e $data/update-request ]]; then
        break
    fi
    requested=$(stat -c %.9Y "$data/update-request")
    "$demo_root/opt/rovez-talo/update" --service --update-server "http://127.0.0.1:$port" \
        --program-dir "$demo_root/opt/rovez-talo" --data-dir "$data" --etc-dir "$demo_root/etc/rovez-talo" \
        --cache-dir "$data/update-cache" --state-dir "$data/update-state" --log "$data/update.log" \
        --install-command "bash scripts/demo-install-update.sh $demo_root" --restart-command "" || true
    extra=()
    if [[ -e $data/update-state/refused ]]; then extra=(--no-update); fi
    echo "demo update: $(tail -n 1 "$data/update.log"); session starts again" \
         "$(awk -v a="$requested" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f ms", (b - a) * 1000 }') after the request"
done
exit "$status"
