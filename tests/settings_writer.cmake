# A program that saves player records in a loop; the settings store test kills
# it at random moments and checks the file it leaves.
add_executable(settings_writer ${CMAKE_CURRENT_LIST_DIR}/settings_writer/main.cpp)
target_link_libraries(settings_writer PRIVATE dakcore)
target_compile_options(settings_writer PRIVATE ${DAK_WARNINGS})
if(TARGET test_platform)
  add_dependencies(test_platform settings_writer)
  target_include_directories(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings_writer)
  target_compile_definitions(test_platform PRIVATE
                             DAK_SETTINGS_WRITER="$<TARGET_FILE:settings_writer>")
endif()
