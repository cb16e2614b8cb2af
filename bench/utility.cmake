dd_bench(utility_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/utility_bench.cpp LIBS game_utility)
