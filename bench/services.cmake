dd_bench(services_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/services_bench.cpp LIBS engine_services)
