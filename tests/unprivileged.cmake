# The store's tests that hang on file modes, run as a user whom modes stop.
# As root, as CI runs the suite, test_platform skips the permissions and sees
# a lost mode only in the mode itself: this runs them as nobody. Fails when
# any of them fails, is skipped or did not run.
if(TARGET test_platform)
  set(DAK_MODE_TESTS SettingsStore.PermissionsThatStopASave SettingsStore.SavesKeepTheFilesMode
      SettingsStore.SavesBlockedByPermissions SingleCopy.RunsWithoutALockWhereTheFolderTakesNoFile)
  list(JOIN DAK_MODE_TESTS ":" DAK_MODE_FILTER)
  add_test(NAME unprivileged.store_modes
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/unprivileged/as_user.sh $<TARGET_FILE:test_platform>
                   ${DAK_MODE_FILTER})
  set_tests_properties(unprivileged.store_modes PROPERTIES TIMEOUT 120)
endif()
# The start's boxes over a damaged store that no copy of can be made, which
# root would make through the folder's mode.
if(TARGET test_machine)
  add_test(NAME unprivileged.store_notices
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/unprivileged/as_user.sh $<TARGET_FILE:test_machine>
                   DamagedStore.InAFolderThatTakesNoSaveOneBox:DamagedStore.AWayOutWhileItsBoxIsUpShowsNoOtherBox)
  set_tests_properties(unprivileged.store_notices PROPERTIES TIMEOUT 120)
endif()
