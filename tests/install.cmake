# The game installed into a temporary prefix, as a desktop would see it. The
# prefix is filled once (a fixture) and removed after the checks.
set(DAK_INSTALL_CHECK_PREFIX ${CMAKE_BINARY_DIR}/install-check)
set(DAK_INSTALL_CHECK sh ${CMAKE_CURRENT_LIST_DIR}/install_check.sh)

add_test(NAME install.into_prefix
         COMMAND ${DAK_INSTALL_CHECK} install ${CMAKE_BINARY_DIR} ${DAK_INSTALL_CHECK_PREFIX})
add_test(NAME install.remove_prefix COMMAND ${DAK_INSTALL_CHECK} clean ${DAK_INSTALL_CHECK_PREFIX})
add_test(NAME install.entry_and_metainfo_validate
         COMMAND ${DAK_INSTALL_CHECK} validate ${DAK_INSTALL_CHECK_PREFIX} ${DAK_APP_ID} ${CMAKE_SOURCE_DIR})
add_test(NAME install.every_file_in_place
         COMMAND ${DAK_INSTALL_CHECK} files ${DAK_INSTALL_CHECK_PREFIX} ${DAK_APP_ID})
add_test(NAME install.game_starts_and_ends_cleanly
         COMMAND ${DAK_INSTALL_CHECK} run ${DAK_INSTALL_CHECK_PREFIX})

set_tests_properties(install.into_prefix PROPERTIES FIXTURES_SETUP installed TIMEOUT 120)
set_tests_properties(install.remove_prefix PROPERTIES FIXTURES_CLEANUP installed TIMEOUT 60)
set_tests_properties(install.entry_and_metainfo_validate install.every_file_in_place
                     install.game_starts_and_ends_cleanly
                     PROPERTIES FIXTURES_REQUIRED installed TIMEOUT 120)

# The id the program gives the desktop, for the test that checks it.
if(TARGET test_app)
  target_compile_definitions(test_app PRIVATE DAK_APP_ID="${DAK_APP_ID}")
endif()
