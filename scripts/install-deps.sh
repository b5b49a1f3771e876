#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the terminal need.
# Idempotent: packages already present are left alone; apt-get runs only when one is missing.
set -euo pipefail
. "$(dirname "$0")/apt-missing.sh"

PACKAGES=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc qt6-serialport-dev
  qt6-svg-dev libgl-dev
  libsqlite3-dev sqlite3
  unixodbc unixodbc-dev tdsodbc freetds-common libsqliteodbc
  libcurl4-openssl-dev
  libzint-dev
  libxlsxwriter-dev
  libcpp-httplib-dev
  qt6-serialbus-dev libmosquitto-dev mosquitto
  libbenchmark-dev
  fonts-nanum fonts-nanum-extra fontconfig
  poppler-utils zbar-tools socat xdg-utils
  xvfb x11-utils
  dpkg-dev lintian init-system-helpers
  gpg gpgv systemd kbd xinit
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

install_missing install-deps "${PACKAGES[@]}"

# FreeTDS under the driver name the terminal's connection string uses, unless one exists.
if ! odbcinst -q -d 2>/dev/null | grep -qx '\[SQL Server\]'; then
  drv=$(ls /usr/lib/*/odbc/libtdsodbc.so 2>/dev/null | head -n 1 || true)
  if [ -n "$drv" ]; then
    tmp=$(mktemp)
    printf '[SQL Server]\nDescription = FreeTDS ODBC driver for Microsoft SQL Server\nDriver = %s\n' "$drv" >"$tmp"
    $SUDO odbcinst -i -d -f "$tmp" >/dev/null
    rm -f "$tmp"
    echo "install-deps: registered FreeTDS as [SQL Server]"
  fi
fi

# Protocol version and character set live in FreeTDS's own configuration, so the
# connection string stays exactly as the terminal has always built it.
conf=/etc/freetds/freetds.conf
if [ -f "$conf" ] && ! grep -q 'rovez_talo' "$conf"; then
  $SUDO sed -i '/^\[global\]/a\        # rovez_talo: protocol and character set for SQL Server\n        tds version = 7.4\n        client charset = UTF-8\n        connect timeout = 100\n        timeout = 100' "$conf"
fi
# Debian's own "tds version = auto" further down [global] would override the 7.4 above, and
# with it FreeTDS tries one protocol after another, each with the full login time-out.
if [ -f "$conf" ] && grep -q '^[[:space:]]*tds version = auto' "$conf"; then
  $SUDO sed -i 's/^\([[:space:]]*\)tds version = auto/\1# tds version = auto  (rovez_talo: 7.4 above)/' "$conf"
fi
exit 0
