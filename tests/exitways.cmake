# The real game ended from outside on a private X server (Xvfb, xdotool).
add_test(NAME exitways.from_outside
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/exitways/exit_ways.sh $<TARGET_FILE:dak>
                 ${CMAKE_CURRENT_BINARY_DIR}/exitways)
set_tests_properties(exitways.from_outside PROPERTIES TIMEOUT 180)
