# GoogleTest for the Windows build, built from the sources of Debian's
# googletest package (the installed libgtest is for Linux only).
set(TORUBANIKU_GOOGLETEST_SOURCE /usr/src/googletest/googletest
    CACHE PATH "GoogleTest's sources, for the Windows build")
if(NOT EXISTS ${TORUBANIKU_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TORUBANIKU_GOOGLETEST_SOURCE}: "
                      "install Debian's googletest package")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${TORUBANIKU_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest is not held to the project's warning flags.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
