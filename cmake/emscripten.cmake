# Builds for the browser with Emscripten (Debian's emscripten). Used by the "web" preset:
# cmake --preset web && cmake --build --preset web
# Emscripten's own toolchain file lies beside emcc, wherever emcc is installed.
find_program(PISICA_EMCC emcc REQUIRED)
get_filename_component(emcc_path "${PISICA_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emcc_path}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
