# The install's library folder on Debian: its multiarch folder (lib/x86_64-linux-gnu), where
# its cross tool chains look for libraries and .pc files. GNUInstallDirs picks that by itself only
# for a /usr prefix at configure time, but the package is laid out under /usr at install time, so
# it is picked here, before anything (Qt's packages among them) takes in GNUInstallDirs, unless
# the libdir was given (-D: untyped until then). A cache made before this holds GNUInstallDirs'
# "lib" (typed PATH): that one is moved, once.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version
    AND NOT WAKEMINDER_MULTIARCH_LIBDIR_CHOSEN)
  get_property(libdir_type CACHE CMAKE_INSTALL_LIBDIR PROPERTY TYPE)
  if(NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR} OR
      (libdir_type STREQUAL "PATH" AND "$CACHE{CMAKE_INSTALL_LIBDIR}" STREQUAL "lib"))
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}
      CACHE PATH "Object code libraries (lib/${CMAKE_LIBRARY_ARCHITECTURE})" FORCE)
  endif()
  set(WAKEMINDER_MULTIARCH_LIBDIR_CHOSEN ON CACHE INTERNAL "")
endif()
