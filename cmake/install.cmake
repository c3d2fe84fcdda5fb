# Installation, the CMake package and pkg-config.
#
# `cmake --install` lays out a prefix that other programs build against:
#   include/wakeminder/engine/*.h, include/wakeminder/platform/kernel/*.h
#   <libdir>/libwakeminder_engine.a, <libdir>/libwakeminder_platform_kernel.a
#   <libdir>/cmake/Wakeminder/ (find_package(Wakeminder CONFIG) -> Wakeminder::engine)
#   <libdir>/pkgconfig/wakeminder.pc
# where <libdir> is lib, or on Debian lib/<multiarch triplet> (lib/x86_64-linux-gnu, chosen in
# cmake/multiarch_libdir.cmake); and, when the demo program is built, bin/wakeminder with its
# manual page, desktop entry and hicolor icons.
# cmake/debian_package.cmake packs the same tree under /usr.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(WAKEMINDER_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Wakeminder)
set(WAKEMINDER_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/wakeminder)

# "libengine.a" would be a poor neighbour in /usr/lib: give the archives the project's name. The
# imported targets keep their short names (Wakeminder::engine, Wakeminder::platform_kernel).
set_target_properties(engine PROPERTIES OUTPUT_NAME wakeminder_engine)
set_target_properties(platform_kernel PROPERTIES OUTPUT_NAME wakeminder_platform_kernel)

# The library: the engine and the kernel layer its headers stand on.
install(TARGETS engine platform_kernel
  EXPORT WakeminderTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${WAKEMINDER_INCLUDE_DIR}
)
# A stripping install (cpack's, `cmake --install --strip`) strips executables itself but leaves
# archives alone: take their debug sections out here, keeping the symbols a link needs.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(archive IN ITEMS $<TARGET_FILE_NAME:engine> $<TARGET_FILE_NAME:platform_kernel>)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --enable-deterministic-archives
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/\${archive}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")
install(FILES engine/repeat_parms.h engine/wakeminder.h
  DESTINATION ${WAKEMINDER_INCLUDE_DIR}/engine
)
install(DIRECTORY platform/kernel/
  DESTINATION ${WAKEMINDER_INCLUDE_DIR}/platform/kernel
  FILES_MATCHING PATTERN "*.h" PATTERN "*_native.h" EXCLUDE PATTERN "utc_offset_cache.h" EXCLUDE
)

# The CMake package, relocatable: it finds its files relative to its own directory.
install(EXPORT WakeminderTargets
  NAMESPACE Wakeminder::
  DESTINATION ${WAKEMINDER_CMAKE_DIR}
)
configure_package_config_file(cmake/WakeminderConfig.cmake.in
  ${PROJECT_BINARY_DIR}/WakeminderConfig.cmake
  INSTALL_DESTINATION ${WAKEMINDER_CMAKE_DIR}
)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/WakeminderConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion
)
install(FILES
  ${PROJECT_BINARY_DIR}/WakeminderConfig.cmake
  ${PROJECT_BINARY_DIR}/WakeminderConfigVersion.cmake
  DESTINATION ${WAKEMINDER_CMAKE_DIR}
)

# pkg-config: the prefix is only known when installing (`cmake --install --prefix`, cpack), so the
# file is written then, from a template whose other values are fixed now.
set(WAKEMINDER_PC_TEMPLATE ${PROJECT_BINARY_DIR}/wakeminder.pc.install)
set(WAKEMINDER_PC_FILE ${PROJECT_BINARY_DIR}/wakeminder.pc)
set(WAKEMINDER_PC_PREFIX "@WAKEMINDER_PC_PREFIX@")  # left for the install step
configure_file(packaging/wakeminder.pc.in ${WAKEMINDER_PC_TEMPLATE} @ONLY)
install(CODE "
  set(WAKEMINDER_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${WAKEMINDER_PC_TEMPLATE}\" \"${WAKEMINDER_PC_FILE}\" @ONLY)
")
install(FILES ${WAKEMINDER_PC_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# wakeminder_install_gzipped(TEMPLATE DESTINATION): configures TEMPLATE (@VAR@ only) into the
# build tree, compresses it as Debian wants documentation (gzip -9n: best compression, no name or
# time stamp, so that two builds give the same bytes) and installs NAME.gz to DESTINATION.
find_program(WAKEMINDER_GZIP gzip)
function(wakeminder_install_gzipped template destination)
  if(NOT WAKEMINDER_GZIP)
    message(FATAL_ERROR "gzip is needed to install ${template}")
  endif()
  get_filename_component(name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  set(plain ${PROJECT_BINARY_DIR}/packaging/${name})
  configure_file(${template} ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${WAKEMINDER_GZIP} -9nkf ${plain}
    DEPENDS ${plain}
    VERBATIM
  )
  string(MAKE_C_IDENTIFIER ${name} target)
  add_custom_target(gzip_${target} ALL DEPENDS ${plain}.gz)
  install(FILES ${plain}.gz DESTINATION ${destination})
endfunction()

# The demo program and, on the free desktops, its desktop integration (the Windows program carries
# its icon as a resource).
if(TARGET wakeminder)
  install(TARGETS wakeminder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET wakeminder_module)
  install(TARGETS wakeminder_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/wakeminder)
endif()
if(TARGET wakeminder AND NOT WIN32)
  wakeminder_install_gzipped(packaging/wakeminder.1 ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES packaging/wakeminder.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size IN ITEMS 16 32 48 64 128 256)
    install(FILES app/res/icons/wakeminder-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME wakeminder.png
    )
  endforeach()
endif()
# Debian's place for a package's licence, in its machine-readable copyright format.
install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wakeminder)
