# The browser page tried in headless Chromium against this build's kurvex
# (tests/web/): web.BuildPage builds the page with Emscripten into web-page/
# of this build, and each case compares the canvas with the native screen
# or checks what the page shows; any error on the page's console fails it.
# `ctest -L web` runs them alone. A missing piece (Emscripten, Chromium,
# chromedriver, selenium) skips them, and fails them where the environment
# has KURVEX_REQUIRE_WEB=1 (CI). Pictures are left in web-page/pictures/.
option(KURVEX_WEB_TESTS "Build the browser page and test it in headless Chromium" ON)
if(NOT KURVEX_WEB_TESTS OR KURVEX_SANITIZE OR NOT TARGET kurvex_fontgen)
  return()
endif()
set(web_build ${CMAKE_BINARY_DIR}/web-page)
add_test(NAME web.BuildPage
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/build-web.sh ${web_build} $<TARGET_FILE:kurvex_fontgen>
                 -DKURVEX_WERROR=${KURVEX_WERROR})
set_tests_properties(web.BuildPage PROPERTIES FIXTURES_SETUP web_page LABELS web TIMEOUT 1200
                     SKIP_RETURN_CODE 77)
foreach(case title-vga title-ega title-cga keyboard-plot menu-click mouse-plot touch-plot exit-question palette-reload
             palette-refused screenshot-download hardware-switch sound-and-full-screen
             large-numbers ctrl-keys paste touch-typing click-beside keys-elsewhere narrow-page
             storage-refused storage-strays idle-sleeps missing-wasm missing-script damaged-wasm
             opened-from-disk no-webassembly scripts-off slow-loading program-crash)
  add_test(NAME web.${case}
           COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/page_test.py ${case}
                   --page ${web_build}/web --kurvex $<TARGET_FILE:kurvex> --out ${web_build}/pictures)
  set_tests_properties(web.${case} PROPERTIES FIXTURES_REQUIRED web_page LABELS web TIMEOUT 180
                       SKIP_RETURN_CODE 77)
endforeach()
# Links, replays, records and the offline page (tests/web/links_test.py).
foreach(case link-batch link-refused link-button replay-window-record replay-page-record replay-pause-stop
             replay-chosen-file offline sub-folder)
  add_test(NAME web.${case}
           COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/links_test.py ${case}
                   --page ${web_build}/web --kurvex $<TARGET_FILE:kurvex> --data ${CMAKE_SOURCE_DIR}/tests/data
                   --out ${web_build}/pictures)
  set_tests_properties(web.${case} PROPERTIES FIXTURES_REQUIRED web_page LABELS web TIMEOUT 180
                       SKIP_RETURN_CODE 77)
endforeach()
