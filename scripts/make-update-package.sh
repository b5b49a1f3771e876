#!/usr/bin/env bash
# Makes a copy of a rovez-talo package that carries another version (its control file and
# its version file), for trying updates: the demo update server offers it as the newer
# version. Prints the new package's path.
#
#   scripts/make-update-package.sh PACKAGE.deb VERSION OUT_DIR
set -euo pipefail
if [[ $# -ne 3 ]]; then
    echo "usage: $0 PACKAGE.deb VERSION OUT_DIR" >&2
    exit 2
fi
source_deb=$1
version=$2
out=$3
if [[ ! $version =~ ^[0-9][0-9A-Za-z.+~-]*$ ]]; then
    echo "not a package version: $version" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -R "$source_deb" "$work/pkg"
sed -i "s/^Version: .*/Version: $version/" "$work/pkg/DEBIAN/control"
version_file=opt/rovez-talo/TALO_pnversion.txt
printf '%s\r\n' "$version" >"$work/pkg/$version_file"
# The changed file's line in md5sums.
sum=$(cd "$work/pkg" && md5sum "$version_file")
sed -i "s|^[0-9a-f]*  $version_file\$|$sum|" "$work/pkg/DEBIAN/md5sums"
mkdir -p "$out"
deb="$out/rovez-talo_${version}_$(dpkg-deb -f "$source_deb" Architecture).deb"
dpkg-deb --root-owner-group -Zgzip -b "$work/pkg" "$deb" >/dev/null
echo "$deb"
