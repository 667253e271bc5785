# The Windows build (cross-compiled with mingw-w64, tests run under wine).
# Everything is linked statically, the test programs too, so that each .exe
# runs alone, importing only Windows system DLLs.
add_link_options(-static)

# The test program for Windows: the unit and in-process transcript tests,
# and the Windows layer's own tests. The test of the texts' encoding compares
# glibc's two Shift_JIS converters and stays with the Linux build; on Windows
# every text is checked through the console's own conversion instead. Tests
# that read the program's bytes through iconv get the system's code page 932
# and UTF-8 converters behind the same interface (testkit/win32/iconv.h).
function(windows_unit_tests target)
  get_target_property(sources ${target} SOURCES)
  # Both read the source tree by its Linux path.
  list(REMOVE_ITEM sources console/texts_test.cpp tests/layers_test.cpp)
  set_target_properties(${target} PROPERTIES SOURCES "${sources}")
  target_sources(${target} PRIVATE tests/win32_console_test.cpp)
  target_link_libraries(${target} PRIVATE torubaniku_platform)
  target_include_directories(${target} SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/testkit/win32)

  # clang's own warnings on the Windows layer's tests, for the windows-lint
  # preset, which builds this alone beside the program: the same file with
  # the same flags, held to clang-diagnostic-* (the test kit's headers too)
  # and to no house check. clang-tidy runs only with a check of its own on,
  # so one is: bugprone-use-after-move.
  if(TORUBANIKU_CLANG_TIDY)
    add_library(win32_console_test_warnings OBJECT EXCLUDE_FROM_ALL tests/win32_console_test.cpp)
    target_link_libraries(win32_console_test_warnings PRIVATE torubaniku_platform GTest::gtest)
    target_include_directories(win32_console_test_warnings SYSTEM BEFORE PRIVATE
                               ${CMAKE_SOURCE_DIR}/testkit/win32)
    set_target_properties(win32_console_test_warnings PROPERTIES
      CXX_CLANG_TIDY "${TORUBANIKU_CLANG_TIDY_COMMAND};--checks=-*,clang-diagnostic-*,bugprone-use-after-move;--header-filter=(platform|console|takehome|estimator|testkit|tests)/")
  endif()

  # A wine prefix of the build tree's own, made once before any test program
  # starts (listing the tests starts them right after linking).
  set(prefix ${CMAKE_BINARY_DIR}/wineprefix)
  add_custom_command(OUTPUT ${prefix}/system.reg
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
    COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/wine.sh ${prefix} wineserver --wait
    COMMENT "Making the wine prefix"
    VERBATIM)
  add_custom_target(wineprefix DEPENDS ${prefix}/system.reg)
  add_dependencies(${target} wineprefix)
endfunction()
