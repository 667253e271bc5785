# The Windows package: torubaniku-VERSION-windows-x64.zip, one folder of the
# same name holding the program, a short how-to in Japanese (お読み下さい.txt)
# and the licence (LICENSE.txt), nothing to install. Both texts are what
# every Notepad shows as it is: CR LF line ends, and the how-to UTF-8 with
# its mark (its source, support/packaging/windows/readme-ja.txt.in, is kept so).
install(TARGETS torubaniku RUNTIME DESTINATION .)
set(readme_ja ${CMAKE_BINARY_DIR}/generated/package/お読み下さい.txt)
configure_file(support/packaging/windows/readme-ja.txt.in ${readme_ja} @ONLY NEWLINE_STYLE CRLF)
file(READ LICENSE licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${CMAKE_BINARY_DIR}/generated/package/LICENSE.txt "${licence}")
install(FILES ${readme_ja} ${CMAKE_BINARY_DIR}/generated/package/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME torubaniku)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME torubaniku-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The version resource, the icon and the application manifest, compiled by
# windres into the program: the file's Properties show the product, its
# version, a short description and the licence, in Japanese and in English;
# Explorer shows the page's icon; and the manifest asks for no more rights
# than the user's (asInvoker) and names Windows 10 and 11.
enable_language(RC)

# The icon, made at build time from the page's icon (web/icon.svg) in the
# sizes Windows asks for: 16, 20, 24, 32 and 48 pixels as bitmaps (20 and 24
# are the small icons at 125 % and 150 % scaling), 256 as PNG.
find_program(TORUBANIKU_RSVG_CONVERT rsvg-convert)
find_program(TORUBANIKU_ICOTOOL icotool)
if(NOT TORUBANIKU_RSVG_CONVERT OR NOT TORUBANIKU_ICOTOOL)
  message(FATAL_ERROR "The Windows build makes the program's icon with rsvg-convert and icotool: "
                      "apt-get install librsvg2-bin icoutils")
endif()
set(icon_dir ${CMAKE_BINARY_DIR}/generated/icon)
set(TORUBANIKU_ICON ${icon_dir}/torubaniku.ico)
set(icon_pngs)
foreach(size IN ITEMS 16 20 24 32 48 256)
  add_custom_command(OUTPUT ${icon_dir}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${TORUBANIKU_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon_dir}/icon-${size}.png
            ${CMAKE_SOURCE_DIR}/web/icon.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/web/icon.svg
    VERBATIM)
  list(APPEND icon_pngs ${icon_dir}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${TORUBANIKU_ICON}
  COMMAND ${TORUBANIKU_ICOTOOL} -c -o ${TORUBANIKU_ICON} ${icon_dir}/icon-16.png
          ${icon_dir}/icon-20.png ${icon_dir}/icon-24.png ${icon_dir}/icon-32.png ${icon_dir}/icon-48.png --raw=${icon_dir}/icon-256.png
  DEPENDS ${icon_pngs}
  COMMENT "Making the program's icon"
  VERBATIM)
add_custom_target(torubaniku_icon DEPENDS ${TORUBANIKU_ICON})
add_dependencies(torubaniku torubaniku_icon)
set(TORUBANIKU_MANIFEST ${CMAKE_BINARY_DIR}/generated/torubaniku.exe.manifest)
configure_file(support/packaging/windows/torubaniku.exe.manifest.in ${TORUBANIKU_MANIFEST} @ONLY)
configure_file(support/packaging/windows/torubaniku.rc.in ${CMAKE_BINARY_DIR}/generated/torubaniku.rc @ONLY)
target_sources(torubaniku PRIVATE ${CMAKE_BINARY_DIR}/generated/torubaniku.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/torubaniku.rc PROPERTIES
  OBJECT_DEPENDS "${TORUBANIKU_MANIFEST};${TORUBANIKU_ICON}")
