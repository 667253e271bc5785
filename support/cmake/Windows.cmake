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

endfunction()

# The Windows suites, all labelled windows, all under wine in a prefix of
# the build tree's own: the unit and in-process tests (each one run of the
# test program, found in the sources rather than by running it, so that
# nothing starts wine before the prefix is made), every input file fed
# every way against the committed outputs of the Linux build
# (tests/expected), the dialogue and Ctrl-C at wine's console, and the
# release build with its zip. The prefix is made, and one wine session
# started, by the fixture test Windows.wine_prefix; Windows.wine_stop ends
# the session.
function(windows_unit_tests_register target)
  set(prefix ${CMAKE_BINARY_DIR}/wineprefix)
  set(wine_sh ${CMAKE_SOURCE_DIR}/support/drivers/wine.sh)
  add_test(NAME Windows.wine_prefix
    COMMAND bash ${CMAKE_SOURCE_DIR}/support/drivers/wine_prefix.sh start ${prefix} ${TORUBANIKU_WINE})
  add_test(NAME Windows.wine_stop
    COMMAND bash ${CMAKE_SOURCE_DIR}/support/drivers/wine_prefix.sh stop ${prefix} ${TORUBANIKU_WINE})
  set_tests_properties(Windows.wine_prefix PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(Windows.wine_stop PROPERTIES FIXTURES_CLEANUP wine)
  set(tests Windows.wine_prefix Windows.wine_stop)

  gtest_add_tests(TARGET ${target} TEST_LIST unit)
  list(APPEND tests ${unit})

  file(GLOB inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/inputs/*.in
       ${CMAKE_SOURCE_DIR}/tests/inputs/*/*.txt)
  foreach(input IN LISTS inputs)
    get_filename_component(name ${input} NAME_WE)
    add_test(NAME Windows.same_as_linux.${name}
      COMMAND bash ${CMAKE_SOURCE_DIR}/support/drivers/windows_compare.sh ${input}
              ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:torubaniku>)
    list(APPEND tests Windows.same_as_linux.${name})
  endforeach()

  add_test(NAME Windows.console
    COMMAND bash ${CMAKE_SOURCE_DIR}/support/drivers/wine_console.sh $<TARGET_FILE:torubaniku> ${prefix}
            $<TARGET_FILE:${target}>)
  # The release build is its own preset (static, stripped, with its zip):
  # built and checked here, from this build's source tree.
  add_test(NAME Windows.release
    COMMAND bash ${CMAKE_SOURCE_DIR}/support/drivers/windows_release.sh ${prefix} ${TORUBANIKU_WINE})
  set_tests_properties(Windows.console Windows.release PROPERTIES TIMEOUT 900)
  # The console test starts the program in consoles and windows of its own
  # in the shared wine session; a run beside it once lost all its output
  # (status 0, nothing written): it runs alone.
  set_tests_properties(Windows.console PROPERTIES RUN_SERIAL TRUE)
  list(APPEND tests Windows.console Windows.release)

  set_tests_properties(${tests} PROPERTIES LABELS windows SKIP_RETURN_CODE 77)
  list(REMOVE_ITEM tests Windows.wine_prefix Windows.wine_stop)
  set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
