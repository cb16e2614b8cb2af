dd_bench(track_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/track_bench.cpp LIBS game_track)
