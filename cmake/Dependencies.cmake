# Every library comes from Debian's packages (scripts/setup installs them). Nothing is downloaded.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(SQLite3 REQUIRED)
# Only the builds that have tests or benchmarks need their libraries (scripts/arm64 installs no
# arm64 Google Benchmark and builds with DD_BENCH off).
if(DD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DD_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)

include(${CMAKE_CURRENT_LIST_DIR}/Bullet.cmake)

# Dear ImGui: Debian ships the core and its SDL2 and OpenGL 3 backends in one static library.
# Searched for, so that a cross build finds its own architecture's library.
find_path(DD_IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(DD_IMGUI_LIBRARY imgui REQUIRED)
add_library(dd_imgui INTERFACE)
target_include_directories(dd_imgui SYSTEM INTERFACE ${DD_IMGUI_INCLUDE_DIR} ${DD_IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(dd_imgui INTERFACE ${DD_IMGUI_LIBRARY} SDL2::SDL2 PkgConfig::GLESV2 ${CMAKE_DL_LIBS})

# stb and tweeny are header-only.
find_path(DD_STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(dd_stb INTERFACE)
target_include_directories(dd_stb SYSTEM INTERFACE ${DD_STB_INCLUDE_DIR})
find_path(DD_TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(dd_tweeny INTERFACE)
target_include_directories(dd_tweeny SYSTEM INTERFACE ${DD_TWEENY_INCLUDE_DIR})
