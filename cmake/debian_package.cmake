# The Debian package (`cpack -G DEB`): everything cmake/install.cmake installs, under /usr. Staging through DESTDIR keeps
# CMAKE_INSTALL_PREFIX at /usr while cpack installs, so the pkg-config file names /usr and not the
# staging directory.
set(CPACK_PACKAGE_NAME wakeminder)
set(CPACK_PACKAGE_VENDOR "Wakeminder")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Alarm timer desktop program and its C++ alarm library")
# Debian shows the description as it is: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "Wakeminder arms one-shot and repeating alarms (an interval, a day of the month
or a set of weekdays; forever, N times or until a date), logs and beeps on each
one. The package also holds the C++20 alarm-timer library CWakeminder with its
headers, a CMake package and a pkg-config file.")
set(CPACK_PACKAGE_CONTACT "Wakeminder maintainers <maintainers@wakeminder.example>")
set(CPACK_SET_DESTDIR ON)
# Symbols and debug sections stay in the build tree; the package ships stripped files.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_PREFIX /usr)
# Built from its own source, the package is not Debian-native: its version has a revision, and
# its changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
if(NOT WIN32)
  wakeminder_install_gzipped(packaging/changelog.Debian.in ${CMAKE_INSTALL_DATADIR}/doc/wakeminder)
  # What lintian, Debian's package checker, is told to pass over, and why.
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME wakeminder)
endif()
include(CPack)
