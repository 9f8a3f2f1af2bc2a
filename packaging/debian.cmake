# The Debian package: the documents where Debian keeps them (the copyright
# file, a compressed changelog and manual page) and `cpack -G DEB`, whose
# dependencies dpkg-shlibdeps reads from the binary. scripts/build-deb
# configures the layout (/usr/games, /usr/share/games/gloamhall) and the
# build flags around this.
set(debian_doc ${CMAKE_INSTALL_DATADIR}/doc/gloamhall)
set(GLOAMHALL_MAINTAINER "Gloamhall-Demo authors <gloamhall@example.org>")

# The copyright file carries LICENSE's permission and disclaimer in the
# machine-readable format.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" license_body "${license_text}")
string(STRIP "${license_body}" license_body)
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body "${license_body}")
set(GLOAMHALL_LICENSE_BODY " ${license_body}")
configure_file(debian/copyright.in copyright @ONLY)

set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP GLOAMHALL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
configure_file(debian/changelog.in changelog @ONLY)

# gzip -n keeps the name and the time out of the archive.
set(compressed ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/gloamhall.6.gz)
add_custom_command(OUTPUT ${compressed}
  COMMAND gzip -9nkf changelog gloamhall.6
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/gloamhall.6
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_custom_target(debian_documents ALL DEPENDS ${compressed})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gloamhall.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  ${CMAKE_SOURCE_DIR}/CREDITS DESTINATION ${debian_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gloamhall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${GLOAMHALL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short 2D horror adventure demo")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Yomika walks through four rooms of an old house: doors, close-ups and lines
of dialogue typed letter by letter with portraits and name plates. In two of
the rooms apparitions seize her when she walks into them; she breaks free by
pressing Left and Right in turn. The third catch ends in a game-over screen.

It plays with the keyboard, the mouse or a game controller, in a window or
full screen, and keeps its three volume settings between runs.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
