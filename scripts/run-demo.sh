#!/usr/bin/env bash
# Installs what the terminal needs, builds it and starts it on the embedded database with
# the demo plant (created on first start in build/demo-data). The terminal starts as a plant
# terminal does: it checks its version against an update server, here the demo update
# server on loopback serving build/demo-update (built from demo/update/), and refreshes its
# move-ticket template from there. The server stops when the terminal ends.
#
# Extra arguments are passed to the terminal, e.g. --sql-trace build/demo-data/trace.sql
# DEMO_SERVER_VERSION=9.9 scripts/run-demo.sh serves a newer version: the terminal hands
# over to the updater (build/update, which only records it in build/update.log) instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
mkdir -p build/demo-data

root=build/demo-update
if [[ -n "${DEMO_SERVER_VERSION:-}" ]]; then
    root=build/demo-data/update-server
    rm -rf "$root"
    cp -r build/demo-update "$root"
    printf '%s\r\n' "$DEMO_SERVER_VERSION" > "$root/TALO/TALO_pnversion.txt"
fi

port_file=$(mktemp)
./build/talo-update-server --root "$root" --port-file "$port_file" > build/demo-data/update-server.log 2>&1 &
server_pid=$!
stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    rm -f "$port_file"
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

status=0
./build/rovez_talo --data-dir build/demo-data --demo --windowed --update-server "http://127.0.0.1:$port" "$@" || status=$?
exit "$status"
