# The libraries of the browser build (emscripten). scripts/web builds SDL2, SDL2_mixer, Bullet,
# SQLite and Dear ImGui from Debian's source packages into DD_WEB_DEPS (lib/ and include/) and
# links the header-only ones (glm, fmt, spdlog, nlohmann/json, CLI11, stb, tweeny) from Debian's
# -dev packages into DD_WEB_DEPS/include. The targets carry the names the native build finds.
set(DD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/deps/wasm32-emscripten" CACHE PATH "Libraries built for the browser")

function(dd_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes ${DD_WEB_DEPS}/include)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${DD_WEB_DEPS}/include/${dir})
  endforeach()
  list(TRANSFORM ARG_LIBS PREPEND ${DD_WEB_DEPS}/lib/)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                                           INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
                                           INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

dd_web_library(Threads::Threads)
dd_web_library(glm::glm)
dd_web_library(nlohmann_json::nlohmann_json)
dd_web_library(CLI11::CLI11)
dd_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
dd_web_library(spdlog::spdlog DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY SPDLOG_NO_TLS)
dd_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS libSDL2.a)
dd_web_library(SDL2_mixer::SDL2_mixer INCLUDES SDL2 LIBS libSDL2_mixer.a)
dd_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
dd_web_library(PkgConfig::GLESV2 OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
dd_web_library(PkgConfig::EGL)
dd_web_library(dd_bullet INCLUDES bullet LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
dd_web_library(dd_imgui INCLUDES imgui imgui/backends LIBS libimgui.a)
dd_web_library(dd_stb INCLUDES stb)
dd_web_library(stb)  # the native build links Debian's libstb for its imgui; this imgui has its own
dd_web_library(dd_tweeny)

# The game throws and catches C++ exceptions (load errors, bad options).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
