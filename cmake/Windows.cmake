# The Windows build (cross-compiled with mingw-w64, tests run under wine).
# Everything is linked statically, the test programs too, so that each .exe
# runs alone, importing only Windows system DLLs.
add_link_options(-static)

# The test program for Windows: the unit and in-process transcript tests,
# and the Windows layer's own tests. The test of the texts' encoding needs
# glibc's iconv and stays with the Linux build; on Windows every text is
# checked through the console's own conversion instead.
function(windows_unit_tests target)
  get_target_property(sources ${target} SOURCES)
  list(REMOVE_ITEM sources console/texts_test.cpp)
  set_target_properties(${target} PROPERTIES SOURCES "${sources}")
  target_sources(${target} PRIVATE console/win32_console_test.cpp)
  target_link_libraries(${target} PRIVATE torubaniku_platform)

  # A wine prefix of the build tree's own, made once before any test program
  # starts (listing the tests starts them right after linking).
  set(prefix ${CMAKE_BINARY_DIR}/wineprefix)
  add_custom_command(OUTPUT ${prefix}/system.reg
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
    COMMAND env WINEPREFIX=${prefix} wineserver --wait
    COMMENT "Making the wine prefix"
    VERBATIM)
  add_custom_target(wineprefix DEPENDS ${prefix}/system.reg)
  add_dependencies(${target} wineprefix)
endfunction()
