# The package build's tests (TORUBANIKU_PACKAGE_TESTS, on in the package
# preset), run after `cpack` has made the .deb and the .tar.gz (the package
# workflow: configure, build, package, test):
#   package     the manual pages, the install tree, the archives and lintian
#               (.ci/package.sh); the release command (support/packaging/release.sh);
#               the .deb installed with apt-get in a fresh Debian 12 root, run
#               from PATH and removed
#   cost        the cost gate on this build's program and the release
#               preset's (.ci/cost.sh)
#   fresh       the README's first two commands in the same fresh root
# The fresh root (.ci/fresh.sh) is a fixture the two share, made once and
# removed at the end; they take turns in it. Tests whose tools are missing,
# or that need root and do not have it, say so and count as skipped (77).
set(ci ${CMAKE_SOURCE_DIR}/.ci)
foreach(mode IN ITEMS manual-pages install-tree archives)
  add_test(NAME Package.${mode} COMMAND bash ${ci}/package.sh ${mode} ${CMAKE_BINARY_DIR})
  set_tests_properties(Package.${mode} PROPERTIES LABELS package)
endforeach()

# The release command (support/packaging/release.sh): every file a user downloads,
# made into the build tree and checked; and a version tag that is not the
# project's version refused before anything is built.
add_test(NAME Release.files
  COMMAND bash ${CMAKE_SOURCE_DIR}/support/packaging/release.sh ${CMAKE_BINARY_DIR}/release-files)
add_test(NAME Release.wrong_tag_refused
  COMMAND ${CMAKE_COMMAND} -E env GITHUB_REF_TYPE=tag GITHUB_REF_NAME=v0.0.0-not-the-version
          bash ${CMAKE_SOURCE_DIR}/support/packaging/release.sh ${CMAKE_BINARY_DIR}/release-wrong-tag)
set_tests_properties(Release.files Release.wrong_tag_refused PROPERTIES LABELS package)
set_tests_properties(Release.files PROPERTIES TIMEOUT 1800
  ENVIRONMENT TBK_RELEASE_PACKAGE_BUILD=${CMAKE_BINARY_DIR})
set_tests_properties(Release.wrong_tag_refused PROPERTIES
  PASS_REGULAR_EXPRESSION "the tag v0.0.0-not-the-version is not the version")

add_test(NAME Cost.gate COMMAND bash ${ci}/cost.sh)
set_tests_properties(Cost.gate PROPERTIES LABELS cost TIMEOUT 900
  ENVIRONMENT TBK_COST_PACKAGE_BUILD=${CMAKE_BINARY_DIR})

set(state ${CMAKE_BINARY_DIR}/fresh-root)
add_test(NAME Fresh.make_root COMMAND bash ${ci}/fresh.sh make-root ${state})
add_test(NAME Fresh.remove_root COMMAND bash ${ci}/fresh.sh remove-root ${state})
add_test(NAME Package.deb_with_apt_in_fresh_root
  COMMAND bash ${ci}/fresh.sh install-deb ${state}
          ${CMAKE_BINARY_DIR}/torubaniku_${PROJECT_VERSION}_amd64.deb)
add_test(NAME Fresh.readme_commands COMMAND bash ${ci}/fresh.sh readme ${state})
set_tests_properties(Fresh.make_root PROPERTIES FIXTURES_SETUP fresh_root TIMEOUT 1200)
set_tests_properties(Fresh.remove_root PROPERTIES FIXTURES_CLEANUP fresh_root)
set_tests_properties(Package.deb_with_apt_in_fresh_root Fresh.readme_commands PROPERTIES
  FIXTURES_REQUIRED fresh_root RESOURCE_LOCK fresh_root)
set_tests_properties(Fresh.readme_commands PROPERTIES TIMEOUT 2400)
set_tests_properties(Fresh.make_root Fresh.remove_root PROPERTIES LABELS "fresh;package")
set_tests_properties(Package.deb_with_apt_in_fresh_root PROPERTIES LABELS package)
set_tests_properties(Fresh.readme_commands PROPERTIES LABELS fresh)
set_tests_properties(Package.manual-pages Package.archives Cost.gate Fresh.make_root
  Fresh.remove_root Package.deb_with_apt_in_fresh_root Fresh.readme_commands
  PROPERTIES SKIP_RETURN_CODE 77)
