# The sound device against a real PulseAudio server. A fixture starts a private
# server with one null sink before the test and stops it by its pid afterwards;
# the test records the sink's monitor with parecord.
# The server's socket path must stay short (a Unix socket path holds about 100
# characters), so its folder is under /tmp, one per build folder.
string(MD5 DAK_PULSE_KEY "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${DAK_PULSE_KEY}" 0 12 DAK_PULSE_KEY)
set(DAK_PULSE_DIR /tmp/dak-pulse-${DAK_PULSE_KEY})

add_executable(test_sound sound/sounddevice_pulse_test.cpp)
target_link_libraries(test_sound PRIVATE dak_testmain)
target_compile_options(test_sound PRIVATE ${DAK_WARNINGS})

add_test(NAME sound.pulse_start
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/pulse_fixture.sh start ${DAK_PULSE_DIR})
add_test(NAME sound.pulse_stop
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/pulse_fixture.sh stop ${DAK_PULSE_DIR})
add_test(NAME sound.device_on_pulse COMMAND test_sound)
set_tests_properties(sound.pulse_start PROPERTIES FIXTURES_SETUP pulse TIMEOUT 60)
set_tests_properties(sound.pulse_stop PROPERTIES FIXTURES_CLEANUP pulse TIMEOUT 60)
set_tests_properties(sound.device_on_pulse PROPERTIES
  FIXTURES_REQUIRED pulse
  RESOURCE_LOCK pulse
  TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${DAK_PULSE_DIR}/home;XDG_RUNTIME_DIR=${DAK_PULSE_DIR}/runtime;PULSE_SERVER=unix:${DAK_PULSE_DIR}/runtime/pulse/native")
# Where a test starts a server of its own.
target_compile_definitions(test_sound PRIVATE DAK_PULSE_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/pulse_fixture.sh")
