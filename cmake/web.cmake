# The browser page, built with Emscripten (emcmake cmake ...): the program
# compiled to WebAssembly on the page's backend (src/backends/web/), into a
# static folder web/ of the build directory: index.html and the files it loads.
# The page makes its pictures from the canvas, so nothing here writes PNG.
kurvex_library(web ${CMAKE_SOURCE_DIR}/src/backends/web/web_backend.cpp ${CMAKE_SOURCE_DIR}/src/backends/web/web_record.cpp)
target_link_libraries(kurvex_web PUBLIC kurvex_backend_common kurvex_core)

set(KURVEX_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(web_library ${CMAKE_SOURCE_DIR}/src/backends/web/web_library.js)
set(web_links_library ${CMAKE_SOURCE_DIR}/src/backends/web/web_links.js)
add_executable(kurvex_page ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
target_link_libraries(kurvex_page PRIVATE kurvex_launch kurvex_web)
kurvex_warnings(kurvex_page)
set_target_properties(kurvex_page PROPERTIES OUTPUT_NAME kurvex SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${KURVEX_WEB_DIR} LINK_DEPENDS "${web_library};${web_links_library}")
# The program keeps its blocking loop: Asyncify lets it hand the thread to the
# browser in kurvex_wait and carry on where it was. Every function that may be
# on the stack then is rewritten to unwind and rewind, which makes it slower;
# Asyncify must assume that of every call through a pointer. These never get
# to a wait: the C library's formatting, reading and allocation, and the
# platform calls that only tell the backend something. Without them the
# plotters, the evaluator and the drawing stay as they are.
set(never_wait "__fwritex" "fwrite" "snprintf" "printf_core" "pop_arg" "__shgetc"
    "strtod" "operator.new*" "__cxxabiv1::*" "MouseShowCursor()" "MouseHideCursor()"
    "MouseSetPosition(int?.int)" "SpeakerTone(int)" "SpeakerOff()" "QuitRequested()"
    "WaitingForInput()")
list(JOIN never_wait "\",\"" never_wait)
target_link_options(kurvex_page PRIVATE
  "SHELL:--js-library ${web_library}" "SHELL:--js-library ${web_links_library}"
  -sASYNCIFY -sASYNCIFY_IMPORTS=[kurvex_wait,kurvex_fetch_session] -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_REMOVE=[\"${never_wait}\"]"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0 -sINCOMING_MODULE_JS_API=[arguments,instantiateWasm,onAbort,kurvexReport,printErr,print])
# The page itself, copied whenever it changes (not only when kurvex.js is linked).
add_custom_command(OUTPUT ${KURVEX_WEB_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/backends/web/index.html ${KURVEX_WEB_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/web/index.html
  VERBATIM)
# The offline worker, the manifest and the icons, once the page's other files
# are made: the worker's cache is named after them all. The icons are the
# program's own, drawn by the native build beside the font converter
# (tools/make_icon.cpp); another folder can be named.
get_filename_component(native_build "${KURVEX_FONTGEN}" DIRECTORY)
set(KURVEX_WEB_ICONS "${native_build}/icons" CACHE PATH "The icons/ folder of a native build, for the page's manifest")
add_custom_command(OUTPUT ${KURVEX_WEB_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DWEB=${KURVEX_WEB_DIR} -DICONS=${KURVEX_WEB_ICONS}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake
  DEPENDS kurvex_page ${KURVEX_WEB_DIR}/index.html ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake
          ${CMAKE_SOURCE_DIR}/src/backends/web/sw.js.in ${CMAKE_SOURCE_DIR}/src/backends/web/manifest.webmanifest
  VERBATIM)
add_custom_target(kurvex_page_files ALL DEPENDS ${KURVEX_WEB_DIR}/index.html ${KURVEX_WEB_DIR}/sw.js)
