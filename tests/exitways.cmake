# The real game ended from outside on a private X server (Xvfb, xdotool).
add_test(NAME exitways.from_outside
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/exitways/exit_ways.sh $<TARGET_FILE:dak>
                 ${CMAKE_CURRENT_BINARY_DIR}/exitways)
set_tests_properties(exitways.from_outside PROPERTIES TIMEOUT 180)

# Sends the game one signal after another, finer than a shell's sleep.
add_executable(signal_stream ${CMAKE_CURRENT_LIST_DIR}/exitways/signal_stream.cpp)
target_compile_options(signal_stream PRIVATE ${DAK_WARNINGS})

# The real game, offscreen, signalled at every moment of its start and again
# while it ends.
add_test(NAME exitways.start_signals
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/exitways/start_signals.sh $<TARGET_FILE:dak>
                 $<TARGET_FILE:signal_stream> ${CMAKE_CURRENT_BINARY_DIR}/exitways.start_signals)
set_tests_properties(exitways.start_signals PROPERTIES TIMEOUT 120)

# The real game, offscreen, traced by strace from its start to its end: no
# name in a folder other users can write to.
add_test(NAME exitways.shared_folders
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/exitways/shared_folders.sh $<TARGET_FILE:dak>
                 ${CMAKE_CURRENT_BINARY_DIR}/exitways.shared_folders)
set_tests_properties(exitways.shared_folders PROPERTIES TIMEOUT 120)

# The real game on a private X server with its sound hung (a stopped server, a
# client library waiting inside its own call): it starts, takes clicks, and
# every way out saves and ends within two seconds.
add_test(NAME exitways.hung_sound
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/exitways/hung_sound.sh $<TARGET_FILE:dak>
                 ${CMAKE_CURRENT_BINARY_DIR}/exitways.hung_sound)
set_tests_properties(exitways.hung_sound PROPERTIES TIMEOUT 120)

# A display that takes the connection and never answers.
add_executable(silent_display ${CMAKE_CURRENT_LIST_DIR}/exitways/silent_display.cpp)
target_compile_options(silent_display PRIVATE ${DAK_WARNINGS})

# Preloaded into the game: SIGTERM right after it takes its lock.
enable_language(C)
add_library(lock_signal_shim MODULE ${CMAKE_CURRENT_LIST_DIR}/exitways/lock_signal_shim.c)
target_compile_options(lock_signal_shim PRIVATE -Wall -Wextra)
# C alone: nothing of Qt's.
set_target_properties(lock_signal_shim PROPERTIES AUTOMOC OFF)
target_link_libraries(lock_signal_shim PRIVATE ${CMAKE_DL_LIBS})

# The real game signalled while it starts: before its handlers (blocked in
# reaching a display), started ignoring one, right after taking its lock, and
# as a refused second copy while its box waits.
add_test(NAME exitways.start_blocked
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/exitways/start_blocked.sh $<TARGET_FILE:dak>
                 $<TARGET_FILE:silent_display> $<TARGET_FILE:lock_signal_shim>
                 ${CMAKE_CURRENT_BINARY_DIR}/exitways.start_blocked)
set_tests_properties(exitways.start_blocked PROPERTIES TIMEOUT 120)
