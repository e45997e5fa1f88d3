# cpack -G DEB: a Debian package of the programs, their manual pages, the copyright, the
# changelog, the README and the example flow. scripts/package.sh builds it with the
# distribution's hardening flags.
# A packager names themselves and the project's home page (the settings are made in the
# top CMakeLists.txt, before the programs that name the home page):
#   cmake -DSUITE_PACKAGE_MAINTAINER="Name <address>" -DSUITE_PACKAGE_HOMEPAGE=https://...

set(SUITE_PACKAGE_NAME diskette-suite)
set(SUITE_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE_NAME})

# The changelog of a native package, signed by the maintainer; compressed like the pages.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${SUITE_PACKAGE_DOC_DIR})
# The example flow, to read and to run on a copy: README's "The flow" tells how.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${SUITE_PACKAGE_DOC_DIR}/examples
  USE_SOURCE_PERMISSIONS)

set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "diskette suite")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tools for a shareware collection on diskettes and BBS file lists")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Small command-line tools for the keeper of a shareware collection on
diskettes who also works with the file lists of bulletin-board systems. They
turn BBS file lists (PCBoard, execnet, Brentwood and FILES.BBS layouts) and
directory listings of diskettes into comma-delimited text for a database,
convert that text to and from files of fixed-size records, merge the list's
descriptions into the diskette index by file name, tidy delimited lines, and
walk a box of diskettes running a command of the user's own for each one.")
set(CPACK_PACKAGE_CONTACT "${SUITE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUITE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SUITE_PACKAGE_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the programs' shared libraries (dpkg-shlibdeps), so a program that
# links a library brings its package along. The example flow runs mtools and sqlite3.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mtools, sqlite3")
# boxindex reads the older archive kinds (ARC, ARJ, ZOO, PAK) through lsar and unar.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unar")
set(CPACK_STRIP_FILES ON)
include(CPack)
