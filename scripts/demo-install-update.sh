#!/usr/bin/env bash
# The demo updater's install step: unpacks the checked package into the demo's program
# root instead of installing it into the system (a panel PC's updater installs it with
# apt-get through talo-install-update).
#
#   scripts/demo-install-update.sh ROOT PACKAGE.deb
set -euo pipefail
dpkg-deb -x "$2" "$1"
echo "demo: unpacked $(dpkg-deb -f "$2" Package) $(dpkg-deb -f "$2" Version) into $1"
