# Installation and the Debian package (cpack -G DEB).
#
# Layout under the prefix:
#   bin/miratholm                          the program
#   lib/miratholm/lib*.so                  the trade-service library, the certificate plug-in and
#                                          its signing component, the simulated peers and quote
#                                          server the program loads by name, and every shared
#                                          library of ours they link
#   share/miratholm/                       the resources (string tables, pictures, menus, the
#                                          default files a fresh data root is seeded with)
#   share/applications, share/metainfo, share/icons/hicolor
#                                          the desktop entry, its AppStream data and the icon
# The program finds share/miratholm from its own place (bin/../share/miratholm), and its
# libraries through its run path; the libraries find each other, and the modules loaded by name,
# through theirs ($ORIGIN).

include(GNUInstallDirs)

set(GOX_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/miratholm)

# The shared libraries of ours in the link closure of the given targets (themselves included when
# shared), from the dependency graph the folders declared.
function(_gox_shared_closure OUT)
  get_property(_targets GLOBAL PROPERTY GOX_TARGETS)
  set(_seen ${ARGN})
  set(_todo ${ARGN})
  while(_todo)
    list(POP_FRONT _todo _cur)
    get_property(_deps GLOBAL PROPERTY GOX_DEPS_${_cur})
    foreach(d IN LISTS _deps)
      if(d IN_LIST _targets AND NOT d IN_LIST _seen)
        list(APPEND _seen ${d})
        list(APPEND _todo ${d})
      endif()
    endforeach()
  endwhile()
  set(_shared)
  foreach(t IN LISTS _seen)
    get_target_property(_type ${t} TYPE)
    if(_type STREQUAL "SHARED_LIBRARY")
      list(APPEND _shared ${t})
    endif()
  endforeach()
  set(${OUT} ${_shared} PARENT_SCOPE)
endfunction()

# gox_install(PROGRAM name MODULES target...): installs the program, the modules it loads by name
# and every shared library either links, the resources and the desktop files.
function(gox_install)
  cmake_parse_arguments(G "" "PROGRAM" "MODULES" ${ARGN})
  _gox_shared_closure(_libs ${G_PROGRAM} ${G_MODULES})
  set_target_properties(${G_PROGRAM} PROPERTIES INSTALL_RPATH "$ORIGIN/../${GOX_INSTALL_LIBDIR}")
  install(TARGETS ${G_PROGRAM} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT miratholm)
  foreach(l IN LISTS _libs)
    set_target_properties(${l} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endforeach()
  install(TARGETS ${_libs} LIBRARY DESTINATION ${GOX_INSTALL_LIBDIR} COMPONENT miratholm)

  set(_res ${CMAKE_SOURCE_DIR}/resources)
  install(DIRECTORY ${_res}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/miratholm COMPONENT miratholm
          PATTERN README.md EXCLUDE PATTERN desktop EXCLUDE)
  install(FILES ${_res}/desktop/miratholm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT miratholm)
  install(FILES ${_res}/desktop/miratholm.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT miratholm)
  install(DIRECTORY ${_res}/desktop/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT miratholm)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT miratholm)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/miratholm.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT miratholm)
endfunction()

# The Debian package: cpack -G DEB in the build folder writes miratholm_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME miratholm)
set(CPACK_PACKAGE_VENDOR "Mirat")
set(CPACK_PACKAGE_CONTACT "Mirat <support@mirat.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Trading terminal for Taiwan and Hong Kong stocks, futures and options")
set(CPACK_PACKAGE_DESCRIPTION
    "MiratHolm shows real-time and historical market data (quote grids, tick panes, K-line and\n"
    "technical-analysis charts, news, alerts) and trades (order entry, order and fill reports,\n"
    "orders signed with the customer's certificate). It runs on a built-in simulated market,\n"
    "login server and brokerage by default.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY miratholm)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mirat.example/miratholm")
# The shared-library dependencies are read from the installed files by dpkg-shlibdeps; our own
# libraries are found in their private folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${GOX_INSTALL_LIBDIR})
# What the program needs but does not link: the fonts it draws Chinese text with, the desktop's
# opener of web pages and mail; the keyring (libsecret, loaded when a desktop keyring runs).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libsecret-1-0, fonts-liberation2")
include(CPack)
