# Random play with a ledger of every coin: a few hundred sequences in the
# suite, and a soak program for long runs by hand.
add_library(dak_ledger STATIC ${CMAKE_CURRENT_LIST_DIR}/ledger/session.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ledger/session.h)
target_include_directories(dak_ledger PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dak_ledger PUBLIC dak_testmain)
target_compile_options(dak_ledger PRIVATE ${DAK_WARNINGS})

add_executable(test_ledger ${CMAKE_CURRENT_LIST_DIR}/ledger/ledger_test.cpp)
target_link_libraries(test_ledger PRIVATE dak_ledger)
target_compile_options(test_ledger PRIVATE ${DAK_WARNINGS})
dak_add_gtest(test_ledger 900)

add_executable(ledger_soak ${CMAKE_CURRENT_LIST_DIR}/ledger/soak.cpp)
target_link_libraries(ledger_soak PRIVATE dak_ledger)
target_compile_options(ledger_soak PRIVATE ${DAK_WARNINGS})
