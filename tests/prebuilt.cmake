# The ready-made start-up pictures against the art code that paints them.
add_executable(test_prebuilt ${CMAKE_CURRENT_LIST_DIR}/prebuilt/prebuilt_test.cpp)
target_link_libraries(test_prebuilt PRIVATE dak_testmain dak_prebuilt)
target_compile_options(test_prebuilt PRIVATE ${DAK_WARNINGS})
dak_add_gtest(test_prebuilt 600)
