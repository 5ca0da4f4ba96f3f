# The real game under a reparenting window manager (openbox) on a private X
# server: where the frames of its windows lie, their stacking and titles.
add_test(NAME wm.frames_under_openbox
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wm/wm_frames.sh $<TARGET_FILE:dak>
                 ${CMAKE_CURRENT_BINARY_DIR}/wm)
set_tests_properties(wm.frames_under_openbox PROPERTIES TIMEOUT 90)
