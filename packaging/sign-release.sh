#!/usr/bin/env bash
# Signs a built rovez-talo package for the update server with a detached signature and,
# with --publish, lays out what the update server serves:
#
#   packaging/sign-release.sh [--publish DIR] KEY PACKAGE.deb
#
# KEY names the release key in the signing user's GnuPG (GNUPGHOME); its public part, exported
# with `gpg --export KEY > update-keyring.gpg`, is what the panel PCs hold in
# /etc/rovez-talo/update-keyring.gpg (or is built into the package, -DROVEZ_UPDATE_KEYRING=).
# Writes PACKAGE.deb.sig beside the package and checks it with gpgv as a panel PC does.
# --publish DIR copies package and signature into DIR/TALO/ and writes TALO_package.txt and
# TALO_pnversion.txt there, the version file last, so terminals see the new version only
# when everything it names is in place.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
publish=""
if [[ ${1:-} == --publish ]]; then
    publish=$2
    shift 2
fi
if [[ $# -ne 2 ]]; then
    echo "usage: $0 [--publish DIR] KEY PACKAGE.deb" >&2
    exit 2
fi
key=$1
deb=$2
name=$(basename "$deb")
package=$(dpkg-deb --field "$deb" Package)
version=$(dpkg-deb --field "$deb" Version)
arch=$(dpkg-deb --field "$deb" Architecture)
if [[ $package != rovez-talo || $name != "rovez-talo_${version}_${arch}.deb" ]]; then
    echo "not a rovez-talo package named rovez-talo_<version>_<architecture>.deb: $deb" >&2
    exit 2
fi
cmake -DVERSION="$version" -P "$here/ReleaseVersion.cmake"

gpg --batch --yes --local-user "$key" --detach-sign --output "$deb.sig" "$deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gpg --batch --export "$key" >"$work/keyring.gpg"
gpgv --homedir "$work" --keyring "$work/keyring.gpg" "$deb.sig" "$deb"

if [[ -n $publish ]]; then
    mkdir -p "$publish/TALO"
    cp "$deb" "$deb.sig" "$publish/TALO/"
    printf '%s\r\n' "$name" >"$publish/TALO/TALO_package.txt.new"
    mv "$publish/TALO/TALO_package.txt.new" "$publish/TALO/TALO_package.txt"
    printf '%s\r\n' "$version" >"$publish/TALO/TALO_pnversion.txt.new"
    mv "$publish/TALO/TALO_pnversion.txt.new" "$publish/TALO/TALO_pnversion.txt"
    echo "published $name $version in $publish/TALO"
fi
echo "$deb.sig"
