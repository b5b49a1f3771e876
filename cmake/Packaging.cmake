# The Debian package a plant's IT installs on a panel PC:
#   cmake --build build --target package      ->  build/rovez-talo_<version>_<arch>.deb
#
# Installed layout:
#   /opt/rovez-talo               rovez_talo, talo-sql, update, TALO_pnversion.txt
#   /opt/rovez-talo/libexec       talo-kiosk and talo-kiosk-session (the kiosk session)
#   /var/lib/rovez-talo           data folder: conf.ini, error logs, templates, prints
#                                 (made by the maintainer script, owned by the terminal's user)
#   /usr/bin                      rovez_talo and talo-sql as links into /opt/rovez-talo
#   /usr/share/rovez-talo         conf.ini template, the schema scripts
#   /etc/rovez-talo               freetds.conf, site.ini (root:talo 0640), update.conf and
#                                 update-keyring.gpg (root's update service), all conffiles
#   /lib/systemd/system           rovez-talo-kiosk.service, rovez-talo-update.path/.service
# The demo update server stays out of the package.
#
# The rules install below "/" (CPack's prefix); `cmake --install build --prefix /` or a
# DESTDIR gives the same tree.

set(ROVEZ_TALO_USER "talo" CACHE STRING "The unprivileged user the kiosk session runs the terminal as")
set(ROVEZ_PACKAGE_CONTACT "ROVEZ_TALO developers <rovez-talo@example.org>"
    CACHE STRING "Maintainer of the Debian package")
# Marks the "SQL Server" registration in odbcinst.ini as this package's, so purging the
# package removes only what it added.
set(ROVEZ_ODBC_DESCRIPTION "FreeTDS for Microsoft SQL Server, registered by rovez-talo")

# The public keyring root's update service checks packages against (gpg --export of the
# release key). Empty by default: every update is refused until the plant's IT puts the
# release keyring into /etc/rovez-talo/update-keyring.gpg or the package is built with it.
set(ROVEZ_UPDATE_KEYRING "" CACHE FILEPATH "Binary OpenPGP keyring of the release key(s), shipped as /etc/rovez-talo/update-keyring.gpg")

# The version must order the same way for the terminal and for apt.
include(${CMAKE_SOURCE_DIR}/packaging/ReleaseVersion.cmake)
rovez_check_release_version("${PROJECT_VERSION}")

string(REGEX REPLACE "^/" "" _program_dir "${ROVEZ_INSTALL_PROGRAM_DIR}")
set(_pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(_pkg_bin ${CMAKE_BINARY_DIR}/packaging)
# The changelog's date: the day of the configure run (SOURCE_DATE_EPOCH when set).
string(TIMESTAMP ROVEZ_PACKAGE_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
string(TIMESTAMP ROVEZ_COPYRIGHT_YEAR "%Y" UTC)

foreach(file debian/postinst debian/postrm libexec/talo-kiosk-session rovez-talo-kiosk.service
             rovez-talo-update.path rovez-talo-update.service man/rovez_talo.1 man/talo-sql.1 changelog copyright)
    configure_file(${_pkg_src}/${file}.in ${_pkg_bin}/${file} @ONLY)
endforeach()
configure_file(${_pkg_src}/debian/prerm ${_pkg_bin}/debian/prerm COPYONLY)
configure_file(${_pkg_src}/debian/conffiles ${_pkg_bin}/debian/conffiles COPYONLY)
foreach(script debian/postinst debian/postrm debian/prerm libexec/talo-kiosk-session)
    file(CHMOD ${_pkg_bin}/${script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# Debian wants manual pages and the changelog compressed with gzip -9n.
set(_compressed)
foreach(file man/rovez_talo.1 man/talo-sql.1 changelog)
    add_custom_command(OUTPUT ${_pkg_bin}/${file}.gz
        COMMAND sh -c "gzip -9n -c '${_pkg_bin}/${file}' > '${_pkg_bin}/${file}.gz'"
        DEPENDS ${_pkg_bin}/${file} VERBATIM)
    list(APPEND _compressed ${_pkg_bin}/${file}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${_compressed})

file(MAKE_DIRECTORY ${_pkg_bin}/bin)
foreach(program rovez_talo talo-sql)
    file(CREATE_LINK ${ROVEZ_INSTALL_PROGRAM_DIR}/${program} ${_pkg_bin}/bin/${program} SYMBOLIC)
endforeach()

install(TARGETS rovez_talo talo-sql update RUNTIME DESTINATION ${_program_dir})
install(FILES ${CMAKE_BINARY_DIR}/TALO_pnversion.txt DESTINATION ${_program_dir})
install(TARGETS talo-kiosk RUNTIME DESTINATION ${_program_dir}/libexec)
install(PROGRAMS ${_pkg_bin}/libexec/talo-kiosk-session DESTINATION ${_program_dir}/libexec)
install(FILES ${_pkg_bin}/bin/rovez_talo ${_pkg_bin}/bin/talo-sql DESTINATION usr/bin)
install(FILES ${_pkg_bin}/man/rovez_talo.1.gz ${_pkg_bin}/man/talo-sql.1.gz DESTINATION usr/share/man/man1)
install(FILES ${_pkg_src}/conf.ini DESTINATION usr/share/rovez-talo)
file(GLOB _sql_scripts ${CMAKE_SOURCE_DIR}/db/sql/*.sql)
install(FILES ${_sql_scripts} DESTINATION usr/share/rovez-talo/sql)
if(ROVEZ_UPDATE_KEYRING)
    configure_file(${ROVEZ_UPDATE_KEYRING} ${_pkg_bin}/update-keyring.gpg COPYONLY)
else()
    file(WRITE ${_pkg_bin}/update-keyring.gpg "")
endif()
install(FILES ${_pkg_src}/freetds.conf ${_pkg_src}/update.conf ${_pkg_bin}/update-keyring.gpg
        DESTINATION etc/rovez-talo)
# The site settings hold the database password: the maintainer script gives them to group talo.
install(FILES ${_pkg_src}/site.ini DESTINATION etc/rovez-talo PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
install(FILES ${_pkg_bin}/rovez-talo-kiosk.service ${_pkg_bin}/rovez-talo-update.path
              ${_pkg_bin}/rovez-talo-update.service DESTINATION lib/systemd/system)
install(FILES ${_pkg_bin}/copyright ${_pkg_bin}/changelog.gz DESTINATION usr/share/doc/rovez-talo)
install(FILES ${_pkg_src}/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME rovez-talo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rovez-talo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ROVEZ_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shop-floor touch terminal of a manufacturing execution system")
set(CPACK_PACKAGE_DESCRIPTION "ROVEZ_TALO runs full-screen on a touch panel beside a production\n\
machine: work orders, job start and end, good and defective quantities,\n\
downtime, workers, material lots, move tickets, box labels and quality\n\
inspections, on the plant's Microsoft SQL Server database through FreeTDS.\n\
.\n\
The package holds the terminal, talo-sql, a kiosk session that boots a\n\
panel PC straight into the terminal, and an update service that installs\n\
signed packages as root on the terminal's request.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Shared libraries (Qt, curl, Zint, xlsxwriter, SQLite) come from dpkg-shlibdeps; what is
# loaded at run time or used by the scripts is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-odbc, libqt6sql6-sqlite, unixodbc, odbcinst, tdsodbc, fonts-nanum, passwd, apt, gpgv, kbd, dbus-daemon, xinit, xserver-xorg")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${_pkg_bin}/debian/postinst ${_pkg_bin}/debian/prerm ${_pkg_bin}/debian/postrm ${_pkg_bin}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

# The release version rule, on texts that would and would not order alike.
add_test(NAME packaging/release-version
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_release_version.sh ${CMAKE_SOURCE_DIR}/packaging/ReleaseVersion.cmake)

# The package built and inspected, and installed into a scratch root and purged again.
add_test(NAME packaging/package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(packaging/package PROPERTIES TIMEOUT 600 ENVIRONMENT "LANG=C.UTF-8")
