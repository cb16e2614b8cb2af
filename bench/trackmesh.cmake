dd_bench(trackmesh_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/trackmesh_bench.cpp LIBS game_track)
