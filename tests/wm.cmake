# The real game under reparenting window managers on a private X server:
# where the frames of its windows lie, their stacking, titles and focus.
foreach(wm openbox xfwm4)
  add_test(NAME wm.frames_under_${wm}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wm/wm_frames.sh ${wm} $<TARGET_FILE:dak>
                   ${CMAKE_CURRENT_BINARY_DIR}/wm/${wm})
  set_tests_properties(wm.frames_under_${wm} PROPERTIES TIMEOUT 90)
endforeach()
