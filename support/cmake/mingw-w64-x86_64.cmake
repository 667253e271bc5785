# Cross build for 64-bit Windows with Debian's mingw-w64. The -posix variant
# is named explicitly: GoogleTest needs its std::thread and std::mutex, which
# the default (win32 threads) variant lacks. Programs built here run under
# wine, in a wine prefix of the build tree's own so no user's prefix is used.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)  # GoogleTest's project asks for C too
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine64 itself rather than Debian's wine wrapper, which would print a hint
# about the missing 32-bit wine on every start.
find_program(TORUBANIKU_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT TORUBANIKU_WINE)
  find_program(TORUBANIKU_WINE NAMES wine64 wine)
endif()
# Run in the wine environment of support/drivers/wine.sh, which the CI scripts share.
set(CMAKE_CROSSCOMPILING_EMULATOR
    bash "${CMAKE_CURRENT_LIST_DIR}/../drivers/wine.sh" "${CMAKE_BINARY_DIR}/wineprefix" "${TORUBANIKU_WINE}")
