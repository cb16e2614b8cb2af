dd_bench(validate_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/validate_bench.cpp LIBS engine_scene)
