# The seeded monkey over every window; in the suite with a few tens of
# thousands of events.
add_executable(monkey ${CMAKE_CURRENT_LIST_DIR}/monkey/monkey.cpp)
target_link_libraries(monkey PRIVATE dak_testmain)
target_compile_options(monkey PRIVATE ${DAK_WARNINGS})
set(DAK_MONKEY_EVENTS 30000 CACHE STRING "Events the monkey test sends")
add_test(NAME monkey.every_window COMMAND monkey --events ${DAK_MONKEY_EVENTS} --seed 1)
# The longest single test: started first, so the rest run beside it.
set_tests_properties(monkey.every_window PROPERTIES TIMEOUT 900 COST 10000
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
