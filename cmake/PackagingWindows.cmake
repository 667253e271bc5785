# The Windows package: torubaniku-VERSION-win64.zip with the program, its
# READMEs and the licence at the top, nothing to install.
install(TARGETS torubaniku RUNTIME DESTINATION .)
install(FILES README.md README.ja.md LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME torubaniku)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME torubaniku-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
