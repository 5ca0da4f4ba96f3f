# Tests that need a real X server: each program runs under its own xvfb-run.
file(GLOB DAK_X11_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/x11/*.cpp)
add_executable(test_x11 ${DAK_X11_TEST_SOURCES})
target_link_libraries(test_x11 PRIVATE dakcore GTest::gtest Qt6::Test)
target_compile_options(test_x11 PRIVATE ${DAK_WARNINGS})
add_test(NAME x11.pacer_and_input
         COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" $<TARGET_FILE:test_x11>)
set_tests_properties(x11.pacer_and_input PROPERTIES TIMEOUT 120)
if(XRANDR_FOUND)
  target_compile_definitions(test_x11 PRIVATE DAK_HAVE_XRANDR=1)
endif()
