# One CTest run over the suites of other builds of this source tree
# (TORUBANIKU_SUITES_OF, the `cross` preset: windows-debug and web). Each is
# configured from its own preset and built, as a target of this build, and
# `ctest` here runs all of their tests together, so that the Windows suites
# under wine and the browser test, which mostly waits for its browsers,
# share the cores (CONTRIBUTING.md has the figures). The tests are those
# that `ctest --preset windows-debug` and `ctest --preset web` run, with
# their own fixtures; the locks of RESOURCE_LOCK hold across the builds.
set(trees)
foreach(preset IN LISTS TORUBANIKU_SUITES_OF)
  add_custom_target(build_${preset} ALL
    COMMAND ${CMAKE_COMMAND} --preset ${preset}
    COMMAND ${CMAKE_COMMAND} --build --preset ${preset}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "The ${preset} build"
    USES_TERMINAL VERBATIM)
  string(APPEND trees " \"${CMAKE_SOURCE_DIR}/build/${preset}\"")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/suites_of.cmake "subdirs(${trees})\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/suites_of.cmake)
