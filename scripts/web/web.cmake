# The browser build's additions to the project, read right after project() (the "web" preset
# sets CMAKE_PROJECT_INCLUDE to this file). The targets themselves are those of the desktop
# build; at the end of the configuration the game executable gets the browser's entry point and
# link options.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "scripts/web/web.cmake is for the emscripten toolchain (cmake --preset web)")
endif()

set(FRUITSTACK_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(FRUITSTACK_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/web")

# The web libraries' standard library: coroutines under <experimental/>, exceptions off by
# default, and symmetric transfer between coroutines needs WebAssembly tail calls. Exceptions
# are WebAssembly's own (every browser with tail calls has them): a call that may throw costs
# no trip through JavaScript, and the .wasm is 220 KB smaller than with emulated exceptions.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM "${FRUITSTACK_WEB_DIR}/include")

function(fruitstack_web_finish)
  set_property(TARGET fruitstack PROPERTY SOURCES "${CMAKE_SOURCE_DIR}/src/app/web_main.cpp")
  # The page downloads a smaller copy of assets/ (scripts/web/pack-assets.sh): it runs on every
  # build, redoes only what changed and touches the stamp then, which relinks the package.
  set(_assets "${CMAKE_BINARY_DIR}/web-assets")
  set(_assets_stamp "${CMAKE_BINARY_DIR}/web-assets.stamp")
  add_custom_target(fruitstack_web_assets
    COMMAND bash "${FRUITSTACK_WEB_DIR}/pack-assets.sh" "${CMAKE_SOURCE_DIR}/assets" "${_assets}"
            "${_assets_stamp}"
    BYPRODUCTS "${_assets_stamp}"
    COMMENT "The browser's copy of assets/"
    VERBATIM)
  add_dependencies(fruitstack fruitstack_web_assets)
  set_target_properties(fruitstack PROPERTIES SUFFIX ".js")
  # SDL's audio code calls two runtime helpers that this emscripten includes only for its own
  # SDL port; they are named in a file because a "$" in a quoted argument gets mangled.
  set(_funcs "${CMAKE_BINARY_DIR}/web_library_funcs.json")
  file(WRITE "${_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(fruitstack PRIVATE
    -fwasm-exceptions -mtail-call
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_funcs}"
    "-sEXPORTED_FUNCTIONS=_main,_fruitstack_back,_fruitstack_query,_fruitstack_frame_times,\
_fruitstack_open_url"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS"
    --pre-js "${FRUITSTACK_WEB_PAGE_DIR}/pre.js"
    --preload-file "${_assets}@/assets")
  set_property(TARGET fruitstack APPEND PROPERTY LINK_DEPENDS
    "${FRUITSTACK_WEB_PAGE_DIR}/pre.js" "${_assets_stamp}")
endfunction()
cmake_language(DEFER CALL fruitstack_web_finish)
