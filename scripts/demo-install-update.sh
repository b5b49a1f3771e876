#!/usr/bin/env bash
# The demo update service's install step: unpacks the checked package into the demo's program
# root instead of installing it into the system (a panel PC's update service installs it with
# apt-get). The package is the last argument (apt-get options such as --allow-downgrades
# come before it).
#
#   scripts/demo-install-update.sh ROOT [OPTIONS...] PACKAGE.deb
set -euo pipefail
package=${*: -1}
dpkg-deb -x "$package" "$1"
echo "demo: unpacked $(dpkg-deb -f "$package" Package) $(dpkg-deb -f "$package" Version) into $1"
