# The display mode on a real X server. A fixture starts a private Xvfb whose
# output gets the 800 x 600 and 640 x 480 modes from a helper that stays
# connected while the tests run, and stops both by their pids afterwards.
# The same test program runs once on the xcb platform (the switch) and once
# on the offscreen platform (nothing to switch).
if(XRANDR_FOUND)
  add_executable(modes_helper ${CMAKE_CURRENT_LIST_DIR}/display/modes_helper.cpp)
  target_link_libraries(modes_helper PRIVATE PkgConfig::XRANDR)
  target_compile_options(modes_helper PRIVATE ${DAK_WARNINGS})

  # Its own main: the platform comes from the environment, not offscreen.
  add_executable(test_display ${CMAKE_CURRENT_LIST_DIR}/display/desktopdisplay_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/support/fakes.cpp)
  target_link_libraries(test_display PRIVATE dakcore GTest::gtest Qt6::Test PkgConfig::XRANDR)
  target_include_directories(test_display PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_options(test_display PRIVATE ${DAK_WARNINGS})

  set(DAK_XVFB_DIR ${CMAKE_CURRENT_BINARY_DIR}/xvfb-display)
  add_test(NAME display.xvfb_start
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/display/xvfb_fixture.sh start ${DAK_XVFB_DIR}
                   $<TARGET_FILE:modes_helper>)
  add_test(NAME display.xvfb_stop
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/display/xvfb_fixture.sh stop ${DAK_XVFB_DIR})
  add_test(NAME display.switch_on_x11 COMMAND test_display --gtest_filter=OnX11*)
  add_test(NAME display.offscreen_does_nothing COMMAND test_display --gtest_filter=Offscreen*)
  set_tests_properties(display.xvfb_start PROPERTIES FIXTURES_SETUP xvfb_display TIMEOUT 30)
  set_tests_properties(display.xvfb_stop PROPERTIES FIXTURES_CLEANUP xvfb_display TIMEOUT 30)
  set_tests_properties(display.switch_on_x11 PROPERTIES
    FIXTURES_REQUIRED xvfb_display RESOURCE_LOCK xvfb_display TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;DAK_TEST_DISPLAY_FILE=${DAK_XVFB_DIR}/display")
  set_tests_properties(display.offscreen_does_nothing PROPERTIES
    FIXTURES_REQUIRED xvfb_display RESOURCE_LOCK xvfb_display TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DAK_TEST_DISPLAY_FILE=${DAK_XVFB_DIR}/display")
endif()
