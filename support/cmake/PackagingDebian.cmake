# Packages for Linux: a Debian package (.deb) and a .tar.gz of the same
# install tree: `cmake --workflow --preset package`. That preset's program
# links the C library dynamically, as Debian requires of a packaged program.
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME "torubaniku")
set(CPACK_PACKAGE_VENDOR "torubaniku authors")
# The address is a placeholder (the .invalid domain never resolves) until the
# project has one.
set(CPACK_PACKAGE_CONTACT "torubaniku authors <authors@torubaniku.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "estimate of a part-time worker's yearly pay against tax and insurance lines")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description, below the summary line: CPack indents each line by
# one blank, as the control file wants; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small Japanese console program for a worker paid by the hour whose pay
arrives by bank transfer once a month. From the hourly wage, the hours
worked per day, the one-way commuting fare and the twelve monthly
transfers it estimates the days worked and the pay of each month, and
with --detail shows how far the year's gross pay is from each tax and
social-insurance line of a year from 2020 to 2027. For 2026 and 2027, as
the official pages stated them in December 2026: at most 1,780,000 yen
for one's own income tax, at most 1,360,000 yen for a dependant, less
than 1,300,000 yen for a dependant in health insurance (1,500,000 yen at
19 to 22 if not the spouse, 1,800,000 yen at 60 or more or with a
disability). Without --detail the report compares the net income with
1,030,000 yen, the line through 2024.

It writes Shift_JIS by default; give --utf-8 at a UTF-8 terminal.")

# Debian wants its copyright file (which carries the licence, so LICENSE is
# left out) and a gzipped changelog in the package's documentation folder,
# gzipped manual pages and no leftover sections in the binary; the staging
# script does this in the .deb only, so the .tar.gz keeps the plain install.
set(TORUBANIKU_DEBIAN_DIR "${CMAKE_CURRENT_SOURCE_DIR}/support/packaging/debian")
set(TORUBANIKU_STRIP "${CMAKE_STRIP}")
configure_file(support/cmake/DebianStaging.cmake.in "${CMAKE_BINARY_DIR}/DebianStaging.cmake" @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_BINARY_DIR}/DebianStaging.cmake")
