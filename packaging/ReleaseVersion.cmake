# A release's version text must order the same way for the terminal and for Debian. The
# terminal compares versions by their leading number (digits with one decimal point: 1.10
# is 1.1, older than 1.9), apt by Debian's rules (1.10 after 1.9). Both agree when the part
# after the first point is a single digit: MAJOR[.D[.PATCH...]] — 1.9 is followed by 2.0.
# A patch level (1.2.1) is newer for apt but the same for the terminal, which then does not
# hand over: publish it under a new MAJOR.D.
#
#   cmake -DVERSION=1.2.0 -P ReleaseVersion.cmake      (exit code 0 when accepted)
function(rovez_check_release_version version)
    if(NOT version MATCHES "^[0-9]+(\\.[0-9](\\.[0-9]+)*)?$")
        message(FATAL_ERROR "Release version '${version}' could order differently for the terminal (leading "
                            "number) and for Debian: use MAJOR.D or MAJOR.D.PATCH with a single digit D, e.g. 1.9 then 2.0.")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    rovez_check_release_version("${VERSION}")
endif()
