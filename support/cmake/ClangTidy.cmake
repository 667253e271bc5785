# clang-tidy on the product code as it compiles (TORUBANIKU_CLANG_TIDY): each
# product target given to torubaniku_clang_tidy() runs the checks of
# .clang-tidy on every file it compiles, with the build's own command line,
# and a finding fails the build. The tests are not linted.
#
# clang-tidy reads a cross build's command line as clang would, so the build's
# target is given to it as extra arguments:
# - mingw-w64: the target, and the libstdc++ headers of the -posix compiler,
#   which clang does not find by itself (the C headers it does);
# - Emscripten: the flags em++ adds itself (`em++ --cflags`): the target,
#   the sysroot and its headers.
if(NOT TORUBANIKU_CLANG_TIDY)
  function(torubaniku_clang_tidy)
  endfunction()
  return()
endif()

find_program(TORUBANIKU_CLANG_TIDY_PROGRAM clang-tidy)
if(NOT TORUBANIKU_CLANG_TIDY_PROGRAM)
  message(FATAL_ERROR "TORUBANIKU_CLANG_TIDY is on but clang-tidy is not installed "
                      "(Debian: apt-get install clang-tidy)")
endif()

set(TORUBANIKU_CLANG_TIDY_COMMAND ${TORUBANIKU_CLANG_TIDY_PROGRAM} --quiet)
if(EMSCRIPTEN)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} --cflags
    OUTPUT_VARIABLE em_cflags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(em_cflags UNIX_COMMAND "${em_cflags}")
  foreach(flag IN LISTS em_cflags)
    list(APPEND TORUBANIKU_CLANG_TIDY_COMMAND --extra-arg=${flag})
  endforeach()
elseif(WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE machine OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND TORUBANIKU_CLANG_TIDY_COMMAND --extra-arg=--target=${machine})
  # The compiler's own C++ headers, as CMake found them.
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir MATCHES "/include/c\\+\\+(/|$)")
      list(APPEND TORUBANIKU_CLANG_TIDY_COMMAND --extra-arg=-isystem${dir})
    endif()
  endforeach()
endif()
message(STATUS "torubaniku: clang-tidy on the product code")
message(VERBOSE "torubaniku: clang-tidy as ${TORUBANIKU_CLANG_TIDY_COMMAND}")

# A changed .clang-tidy checks every file again.
function(torubaniku_clang_tidy)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES CXX_CLANG_TIDY "${TORUBANIKU_CLANG_TIDY_COMMAND}")
    get_target_property(sources ${target} SOURCES)
    set_property(SOURCE ${sources} TARGET_DIRECTORY ${target}
      APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/.clang-tidy)
  endforeach()
endfunction()
