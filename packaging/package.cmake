# The Debian package: cpack -G DEB in the build directory (scripts/package.sh
# builds one from a fresh release build).
set(CPACK_PACKAGE_NAME tumbla)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tumbla and Dropmend developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice door game and drop-file converter for BBS hosts")
set(CPACK_PACKAGE_CONTACT "Tumbla and Dropmend developers <tumbla@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": a games package keeps its programs in /usr/games, and
# dropmend is no game.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the two programs link (dpkg-shlibdeps),
# and from those tumbla loads when it needs them (libtelnet for ,telnet,
# libsodium for a league), named as Debian names a library's package. The
# version is the first of libsodium's that has the functions tumbla calls.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(loaded_packages)
foreach(soname IN ITEMS ${TELNET_SONAME} ${SODIUM_SONAME})
  string(REGEX REPLACE "^(lib.+)\\.so\\.([0-9]+)$" "\\1\\2" package ${soname})
  if(soname STREQUAL SODIUM_SONAME)
    string(APPEND package " (>= 0.6.1)")
  endif()
  list(APPEND loaded_packages ${package})
endforeach()
list(JOIN loaded_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tumbla is a door game for bulletin board systems: five dice, thirteen
turns, one game per caller per day, a monthly player file with a top-ten
table that can also be written out as an ANSI, text or HTML bulletin. The
caller plays over telnet, a socket or a modem line while the sysop watches
the same screens on the console. Boards can form a league: each board's
standings travel to the others as signed packets over binkd, and the
league's top ten shows every board's players.

Dropmend converts the drop file a BBS writes (CALLINFO.BBS, DOOR.SYS or
DOOR32.SYS) into the drop files and user records that doors made for other
BBS packages expect: DORINFO1.DEF, EXITINFO.BBS, PCBOARD.SYS, DOOR.SYS,
GTUSER.BBS and CALLINFO.BBS.")

include(CPack)
