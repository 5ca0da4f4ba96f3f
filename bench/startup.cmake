# The yardstick of the start-up benchmark: a program that links Qt Widgets
# only and shows one empty window.
add_executable(minimal_window ${CMAKE_CURRENT_LIST_DIR}/startup/minimal_window.cpp)
target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
target_compile_options(minimal_window PRIVATE ${DAK_WARNINGS})
target_include_directories(startup_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(startup_bench PRIVATE
                           DAK_MINIMAL_WINDOW="$<TARGET_FILE:minimal_window>")
add_dependencies(startup_bench minimal_window)
# The machine side starts exactly as the game does, with its ready-made pictures.
target_link_libraries(startup_bench PRIVATE dakapp dak_prebuilt)
