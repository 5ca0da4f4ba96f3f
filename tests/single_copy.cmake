# A program that claims the one-copy lock like the game, for the single-copy
# test's second process and killed holder.
add_executable(single_copy ${CMAKE_CURRENT_LIST_DIR}/single_copy/main.cpp)
target_link_libraries(single_copy PRIVATE dakcore)
target_compile_options(single_copy PRIVATE ${DAK_WARNINGS})
if(TARGET test_platform)
  add_dependencies(test_platform single_copy)
  target_compile_definitions(test_platform PRIVATE DAK_SINGLE_COPY="$<TARGET_FILE:single_copy>")
endif()

