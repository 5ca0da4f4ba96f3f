# The store's tests, and the tests that read back what the game saved, once
# more with the temporary folder on a tmpfs, where a sync costs nothing.
set(DAK_TMPFS_RUNS
  "platform|test_platform|SettingsStore.*:StoreLinks.*:SingleCopy.*"
  "machine|test_machine|PlayerRecord.*:DamagedStore.*:UnreadableStore.*:UnsavableStore.*:FailingSave*"
  "sidewin|test_sidewin|Options.*"
  "ledger|test_ledger|*/0:*/1:*/2:*/3")
foreach(run ${DAK_TMPFS_RUNS})
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 program)
  list(GET parts 2 filter)
  if(TARGET ${program})
    add_test(NAME tmpfs.${name}
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tmpfs/on_tmpfs.sh $<TARGET_FILE:${program}> ${filter})
    set_tests_properties(tmpfs.${name} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endforeach()
