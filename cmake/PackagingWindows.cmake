# The Windows package: torubaniku-VERSION-win64.zip with the program, its
# READMEs and the licence at the top, nothing to install.
install(TARGETS torubaniku RUNTIME DESTINATION .)
install(FILES README.md README.ja.md LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME torubaniku)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME torubaniku-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# The version resource and the application manifest, compiled by windres
# into the program: the file's Properties show the product, its version, a
# description and the licence, and the manifest asks for no more rights than
# the user's (asInvoker) and names Windows 10 and 11.
enable_language(RC)
set(TORUBANIKU_MANIFEST ${CMAKE_BINARY_DIR}/generated/torubaniku.exe.manifest)
configure_file(packaging/windows/torubaniku.exe.manifest.in ${TORUBANIKU_MANIFEST} @ONLY)
configure_file(packaging/windows/torubaniku.rc.in ${CMAKE_BINARY_DIR}/generated/torubaniku.rc @ONLY)
target_sources(torubaniku PRIVATE ${CMAKE_BINARY_DIR}/generated/torubaniku.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/torubaniku.rc PROPERTIES
  OBJECT_DEPENDS ${TORUBANIKU_MANIFEST})
