#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and inspects it: its files
# and their owners and modes, its dependencies, lintian, the programs' --version from the
# unpacked tree, and (as root) an install, reinstall and purge into a scratch root with
# dpkg --root, whose maintainer scripts then work below that root and never on the host.
#
#   check_package.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what"
    fi
}

started=$(date +%s%N)
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "0 passed, 1 failed"
    exit 1
fi
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
deb=$(ls "$work"/out/rovez-talo_*.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB, built in ${elapsed_ms} ms"

# --- Contents ---
contents=$(dpkg-deb -c "$deb")
entry() { grep -E " \./$1( -> .*)?$" <<<"$contents"; }
for path in opt/rovez-talo/rovez_talo opt/rovez-talo/talo-sql opt/rovez-talo/update opt/rovez-talo/TALO_pnversion.txt \
    opt/rovez-talo/libexec/talo-install-update opt/rovez-talo/libexec/talo-kiosk opt/rovez-talo/libexec/talo-kiosk-session \
    usr/bin/rovez_talo usr/bin/talo-sql usr/share/man/man1/rovez_talo.1.gz usr/share/man/man1/talo-sql.1.gz \
    usr/share/rovez-talo/conf.ini usr/share/rovez-talo/sql/schema_sqlserver.sql etc/rovez-talo/freetds.conf \
    etc/sudoers.d/rovez-talo lib/systemd/system/rovez-talo-kiosk.service usr/share/doc/rovez-talo/copyright \
    usr/share/doc/rovez-talo/changelog.gz; do
    check "$path in the package" entry "$path" >/dev/null
done
check "the demo update server stays out" bash -c '! grep -q talo-update-server <<<"$1"' _ "$contents"
check "every file belongs to root" bash -c '! grep -v " root/root " <<<"$1" | grep -q .' _ "$contents"
check "sudoers drop-in is 0440" bash -c 'grep -q "^-r--r----- .*sudoers.d/rovez-talo$" <<<"$1"' _ "$contents"
check "programs are executable" bash -c '[ "$(grep -cE "^-rwxr-xr-x .*opt/rovez-talo/(rovez_talo|talo-sql|update|libexec/.*)$" <<<"$1")" = 6 ]' _ "$contents"
check "links into the program folder" bash -c 'grep -q "usr/bin/rovez_talo -> /opt/rovez-talo/rovez_talo$" <<<"$1"' _ "$contents"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6core6 libqt6widgets6 libqt6sql6-odbc libqt6sql6-sqlite qt6-qpa-plugins unixodbc tdsodbc \
    libcurl4 fonts-nanum sudo xinit; do
    check "depends on $dependency" grep -qE "(^|, )$dependency( |,|$)" <<<"$depends"
done
check "conffiles" bash -c '[ "$(dpkg-deb -I "$1" conffiles)" = "$(printf "/etc/rovez-talo/freetds.conf\n/etc/sudoers.d/rovez-talo")" ]' _ "$deb"

# --- lintian: no errors (the one override, files in /opt, is shipped in the package) ---
if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
    status=$?
    check "lintian without errors" test "$status" -eq 0
    if [ "$status" -ne 0 ]; then cat "$work/lintian.log"; fi
else
    check "lintian installed" false
fi

# --- Unpacked: versions, scripts ---
dpkg-deb -x "$deb" "$work/tree"
dpkg-deb -e "$deb" "$work/control"
program="$work/tree/opt/rovez-talo"
check "rovez_talo --version" test "$("$program/rovez_talo" --version)" = "rovez_talo $version"
check "talo-sql --version" test "$("$program/talo-sql" --version)" = "talo-sql $version"
check "version file" test "$(tr -d '\r' <"$program/TALO_pnversion.txt")" = "$version"
for script in "$work"/control/postinst "$work"/control/postrm "$work"/control/prerm "$program"/libexec/talo-install-update \
    "$program"/libexec/talo-kiosk-session; do
    check "$(basename "$script") is valid sh" sh -n "$script"
done
if command -v visudo >/dev/null; then
    check "sudoers drop-in parses" visudo -cqf "$work/tree/etc/sudoers.d/rovez-talo"
fi
if command -v groff >/dev/null; then
    for page in rovez_talo talo-sql; do
        check "man page $page renders cleanly" bash -c \
            '[ -z "$(zcat "$1" | preconv -e UTF-8 | groff -man -Tutf8 -ww -z 2>&1)" ]' _ "$work/tree/usr/share/man/man1/$page.1.gz"
    done
fi

# --- Install, reinstall and purge in a scratch root ---
if [ "$(id -u)" -ne 0 ]; then
    echo "scratch-root install skipped: needs root"
else
    host_odbc=$(md5sum /etc/odbcinst.ini 2>/dev/null || true)
    host_opt=$(test -e /opt/rovez-talo && echo present || echo absent)
    root="$work/root"
    in_root() {
        dpkg --root="$root" --force-script-chrootless --force-depends --log="$root/dpkg.log" "$@" >>"$work/dpkg.log" 2>&1
    }
    new_root() {
        rm -rf "$root"
        mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/etc"
        touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
        cp /etc/passwd /etc/group /etc/shadow /etc/gshadow "$root/etc/"
        if [ -f /etc/login.defs ]; then cp /etc/login.defs "$root/etc/"; fi
    }
    # The "SQL Server" entry in the scratch root's odbcinst.ini, empty when there is none.
    driver() {
        local entry
        entry=$(ODBCSYSINI="$root/etc" odbcinst -q -d -n "SQL Server" 2>/dev/null) && echo "$entry"
    }

    new_root
    check "install into the scratch root" in_root -i "$deb"
    uid=$(awk -F: '$1 == "talo" { print $3 }' "$root/etc/passwd")
    check "the terminal's user" test -n "$uid"
    check "the user may use serial ports" grep -qE '^dialout:.*[:,]talo(,|$)' "$root/etc/group"
    check "conf.ini 0600 to the terminal's user" test "$(stat -c '%a %u' "$root/var/lib/rovez-talo/conf.ini")" = "600 $uid"
    check "data folder to the terminal's user" test "$(stat -c '%a %u' "$root/var/lib/rovez-talo")" = "750 $uid"
    check "update folder" test -d "$root/var/lib/rovez-talo/update"
    check "FreeTDS registered as SQL Server" bash -c 'grep -qx "Driver=/usr/lib/.*/odbc/libtdsodbc.so" <<<"$1"' _ "$(driver)"
    check "kiosk session enabled" test -L "$root/etc/systemd/system/multi-user.target.wants/rovez-talo-kiosk.service"
    echo "WorkCd=LINE-7" >>"$root/var/lib/rovez-talo/conf.ini"
    check "reinstall" in_root -i "$deb"
    check "reinstall registers once" test "$(driver | grep -c '^UsageCount=1$')" = 1
    check "reinstall keeps conf.ini" grep -qx "WorkCd=LINE-7" "$root/var/lib/rovez-talo/conf.ini"
    check "purge" in_root --purge rovez-talo
    check "purge removes the program" test ! -e "$root/opt/rovez-talo"
    check "purge removes the data folder" test ! -e "$root/var/lib/rovez-talo"
    check "purge removes the driver it registered" test -z "$(driver)"
    check "purge disables the kiosk session" test ! -e "$root/etc/systemd/system/multi-user.target.wants/rovez-talo-kiosk.service"

    # An administrator's own "SQL Server" registration is left alone both ways.
    new_root
    printf '[SQL Server]\nDescription=site driver\nDriver=/usr/local/lib/libtdsodbc.so\n' >"$root/etc/odbcinst.ini"
    in_root -i "$deb" && in_root --purge rovez-talo
    check "an administrator's driver stays" bash -c 'grep -qx "Description=site driver" <<<"$1"' _ "$(driver)"

    check "the host's odbcinst.ini untouched" test "$(md5sum /etc/odbcinst.ini 2>/dev/null || true)" = "$host_odbc"
    check "nothing installed on the host" test "$(test -e /opt/rovez-talo && echo present || echo absent)" = "$host_opt"
    if [ "$failed" -gt 0 ]; then cat "$work/dpkg.log"; fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
