# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX thread model), linking the C
# and C++ run-time libraries statically so that the programs need no DLL beside them. Programs
# built with it run on Linux through wine64, which is also how ctest runs the tests.
#   cmake --preset windows     (or: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries, headers and packages come from the cross environment (and any prefix a caller adds
# to CMAKE_FIND_ROOT_PATH), never from the Linux host; build tools come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(WAKEMINDER_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(WAKEMINDER_WINE64 NAMES wine64)
  if(WAKEMINDER_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WAKEMINDER_WINE64})
  endif()
endif()
