# The real game's settings folder on a private X server (Xvfb, xdotool): a
# second copy refused, a killed copy not in the way, a failed save told, a
# fifo in the store file's place told at the start and never waited on, a
# folder or a fifo in the lock file's place refused at once.
add_test(NAME desktopstore.second_copy_and_failed_save
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/desktopstore/desktop_store.sh $<TARGET_FILE:dak>
                 ${CMAKE_CURRENT_BINARY_DIR}/desktopstore)
set_tests_properties(desktopstore.second_copy_and_failed_save PROPERTIES TIMEOUT 120)
