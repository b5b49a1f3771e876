#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and inspects it: its files
# and their owners and modes, its dependencies (resolved by apt-get --simulate against the
# host's archives), lintian, the programs' --version from the unpacked tree, and (as root)
# an install, reinstall and purge into a scratch root with dpkg --root, whose maintainer
# scripts then work below that root and never on the host; there, systemd-analyze verifies
# every unit, prints the kiosk unit's exposure, and the terminal's user tries to make the
# maintainer script hand it root's files.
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
    opt/rovez-talo/libexec/talo-kiosk opt/rovez-talo/libexec/talo-kiosk-session \
    usr/bin/rovez_talo usr/bin/talo-sql usr/share/man/man1/rovez_talo.1.gz usr/share/man/man1/talo-sql.1.gz \
    usr/share/rovez-talo/conf.ini usr/share/rovez-talo/sql/schema_sqlserver.sql etc/rovez-talo/freetds.conf \
    etc/rovez-talo/site.ini etc/rovez-talo/update.conf etc/rovez-talo/update-keyring.gpg \
    lib/systemd/system/rovez-talo-kiosk.service lib/systemd/system/rovez-talo-update.path \
    lib/systemd/system/rovez-talo-update.service usr/share/doc/rovez-talo/copyright \
    usr/share/doc/rovez-talo/changelog.gz; do
    check "$path in the package" entry "$path" >/dev/null
done
check "the demo update server stays out" bash -c '! grep -q talo-update-server <<<"$1"' _ "$contents"
check "every file belongs to root" bash -c '! grep -v " root/root " <<<"$1" | grep -q .' _ "$contents"
check "no sudo rule, no root helper" bash -c '! grep -qE "sudoers|talo-install-update" <<<"$1"' _ "$contents"
check "site settings root's, not world-readable" bash -c 'grep -q "^-rw-r----- root/root .*etc/rovez-talo/site.ini$" <<<"$1"' _ "$contents"
check "programs are executable" bash -c '[ "$(grep -cE "^-rwxr-xr-x .*opt/rovez-talo/(rovez_talo|talo-sql|update|libexec/.*)$" <<<"$1")" = 5 ]' _ "$contents"
check "links into the program folder" bash -c 'grep -q "usr/bin/rovez_talo -> /opt/rovez-talo/rovez_talo$" <<<"$1"' _ "$contents"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6core6 libqt6widgets6 libqt6sql6-odbc libqt6sql6-sqlite qt6-qpa-plugins unixodbc tdsodbc \
    libcurl4 fonts-nanum xinit xserver-xorg kbd dbus-daemon gpgv apt; do
    check "depends on $dependency" grep -qE "(^|, )$dependency( |,|$)" <<<"$depends"
done
# A virtual X server (Xvfb) must not satisfy the kiosk: no alternatives, no sudo.
check "no alternative dependencies" bash -c '! grep -q "|" <<<"$1"' _ "$depends"
check "no sudo dependency" bash -c '! grep -qE "(^|, )sudo( |,|$)" <<<"$1"' _ "$depends"
check "conffiles" bash -c '[ "$(dpkg-deb -I "$1" conffiles)" = "$(printf "%s\n" /etc/rovez-talo/freetds.conf /etc/rovez-talo/site.ini /etc/rovez-talo/update.conf /etc/rovez-talo/update-keyring.gpg)" ]' _ "$deb"

# --- Dependencies resolve from the archives, with a real X server and kbd (chvt) ---
simulated=$(apt-get install --simulate "$deb" 2>&1)
status=$?
check "apt-get install --simulate resolves every dependency" test "$status" -eq 0
if [ "$status" -ne 0 ]; then echo "$simulated"; fi
for provider in xserver-xorg-core kbd xinit; do
    check "$provider comes with the package" bash -c \
        'grep -qE "^Inst $1 " <<<"$2" || dpkg-query -W -f="\${Status}" "$1" 2>/dev/null | grep -q "install ok installed"' _ "$provider" "$simulated"
done

# --- lintian: no errors (the overrides are shipped in the package), no hardening tags ---
if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 -I "$deb" >"$work/lintian.log" 2>&1
    status=$?
    check "lintian without errors" test "$status" -eq 0
    echo "lintian:"
    grep -v "running with root privileges" "$work/lintian.log" | sed 's/^/  /'
    # Debian's hardening flags come from dpkg-buildflags in the build's configuration.
    if grep -q "_FORTIFY_SOURCE" "$build/CMakeCache.txt"; then
        check "lintian shows no hardening tags" bash -c '! grep -q "hardening-" "$1"' _ "$work/lintian.log"
    else
        echo "hardening tags not checked: this build does not use dpkg-buildflags"
    fi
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
for script in "$work"/control/postinst "$work"/control/postrm "$work"/control/prerm "$program"/libexec/talo-kiosk-session; do
    check "$(basename "$script") is valid sh" sh -n "$script"
done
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
    # The terminal's user passes through the scratch folders, as it does through / on a panel PC.
    chmod 0755 "$work"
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
    gid=$(awk -F: '$1 == "talo" { print $4 }' "$root/etc/passwd")
    check "the terminal's user" test -n "$uid"
    check "the user may use serial ports" grep -qE '^dialout:.*[:,]talo(,|$)' "$root/etc/group"
    check "conf.ini 0600 to the terminal's user" test "$(stat -c '%a %u' "$root/var/lib/rovez-talo/conf.ini")" = "600 $uid"
    check "data folder to the terminal's user" test "$(stat -c '%a %u' "$root/var/lib/rovez-talo")" = "750 $uid"
    check "FreeTDS registered as SQL Server" bash -c 'grep -qx "Driver=/usr/lib/.*/odbc/libtdsodbc.so" <<<"$1"' _ "$(driver)"
    check "site settings root:talo 0640" test "$(stat -c '%a %u %g' "$root/etc/rovez-talo/site.ini")" = "640 0 $gid"
    check "kiosk session enabled" test -L "$root/etc/systemd/system/multi-user.target.wants/rovez-talo-kiosk.service"
    check "update request watched" test -L "$root/etc/systemd/system/paths.target.wants/rovez-talo-update.path"

    # Every unit verified as systemd reads it on a panel PC: the scratch root with systemd's
    # own units and the programs the units start (kbd's chvt, xinit: dependencies).
    cp -an /lib/systemd/system/. "$root/lib/systemd/system/"
    mkdir -p "$root/usr/bin"
    cp /usr/bin/chvt /usr/bin/xinit "$root/usr/bin/"
    for unit in rovez-talo-kiosk.service rovez-talo-update.service rovez-talo-update.path; do
        check "systemd-analyze verify $unit" systemd-analyze verify --man=no --root="$root" "$unit"
    done
    systemd-analyze security --offline=true --root="$root" rovez-talo-kiosk.service 2>&1 | tail -n 40

    echo "WorkCd=LINE-7" >>"$root/var/lib/rovez-talo/conf.ini"
    check "reinstall" in_root -i "$deb"
    check "reinstall registers once" test "$(driver | grep -c '^UsageCount=1$')" = 1
    check "reinstall keeps conf.ini" grep -qx "WorkCd=LINE-7" "$root/var/lib/rovez-talo/conf.ini"
    # The terminal's user replaces its conf.ini and a folder with links to root's files;
    # the next install (an update's, too) must neither hand them over nor change them.
    shadow_before=$(stat -c '%u %g %a %s' "$root/etc/shadow" "$root/etc")
    data="$root/var/lib/rovez-talo"
    setpriv --reuid="$uid" --regid="$gid" --clear-groups -- \
        sh -c 'rm -f "$1/conf.ini" && ln -s "$2/etc/shadow" "$1/conf.ini" && ln -s "$2/etc" "$1/update"' _ "$data" "$root"
    check "links planted as the terminal's user" test -L "$data/conf.ini"
    check "reinstall over the links" in_root -i "$deb"
    check "reinstall leaves root's files to root" test "$(stat -c '%u %g %a %s' "$root/etc/shadow" "$root/etc")" = "$shadow_before"
    check "the links left as they were" test "$(readlink "$data/conf.ini")" = "$root/etc/shadow"
    check "purge" in_root --purge rovez-talo
    check "purge removes the program" test ! -e "$root/opt/rovez-talo"
    check "purge removes the data folder" test ! -e "$root/var/lib/rovez-talo"
    check "purge removes the driver it registered" test -z "$(driver)"
    check "purge disables the kiosk session" test ! -e "$root/etc/systemd/system/multi-user.target.wants/rovez-talo-kiosk.service"
    check "purge disables the update watch" test ! -e "$root/etc/systemd/system/paths.target.wants/rovez-talo-update.path"
    check "purge leaves root's files to root" test "$(stat -c '%u %g %a %s' "$root/etc/shadow" "$root/etc")" = "$shadow_before"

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
