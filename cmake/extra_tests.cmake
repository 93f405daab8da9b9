# Tests beyond the GoogleTest binaries.

# The real window on a virtual X server. Skipped (exit 77) where Xvfb, xdotool
# or ImageMagick is missing.
if(KURVEX_SDL)
  set(window_closer "")
  find_package(X11 QUIET)
  if(X11_FOUND)
    # Closes a window the way a window manager does, which xdotool cannot.
    add_executable(window_close ${CMAKE_SOURCE_DIR}/tests/window/window_close.c)
    target_link_libraries(window_close PRIVATE X11::X11)
    kurvex_warnings(window_close)
    set(window_closer $<TARGET_FILE:window_close>)
  endif()
  add_test(NAME window.RealWindow
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/window_test.sh $<TARGET_FILE:kurvex> ${window_closer})
  set_tests_properties(window.RealWindow PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  # A session typed into the window with --record, replayed headless elsewhere.
  add_test(NAME window.RecordedSessionReplays
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/record_test.sh $<TARGET_FILE:kurvex>)
  set_tests_properties(window.RecordedSessionReplays PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  add_test(NAME window.RecordOnAFullDisk
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/record_full_disk_test.sh $<TARGET_FILE:kurvex>)
  set_tests_properties(window.RecordOnAFullDisk PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  # The window's icon is the one the package installs.
  add_test(NAME window.CarriesTheInstalledIcon
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/icon_test.sh $<TARGET_FILE:kurvex>
                   ${CMAKE_BINARY_DIR}/icons/64x64/kurvex.png)
  set_tests_properties(window.CarriesTheInstalledIcon PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()

# The Debian package: made once by package.Build, then unpacked and checked by
# the others. Sanitizer builds make no package worth checking.
if(NOT KURVEX_SANITIZE)
  set(package_test bash ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh)
  add_test(NAME package.Build COMMAND ${package_test} build ${CMAKE_BINARY_DIR})
  add_test(NAME package.Contents COMMAND ${package_test} contents ${CMAKE_BINARY_DIR})
  add_test(NAME package.Lintian COMMAND ${package_test} lintian ${CMAKE_BINARY_DIR})
  set(package_tests package.Contents package.Lintian)
  if(KURVEX_SDL)
    add_test(NAME package.Window COMMAND ${package_test} window ${CMAKE_BINARY_DIR} ${window_closer})
    list(APPEND package_tests package.Window)
  endif()
  set_tests_properties(package.Build PROPERTIES FIXTURES_SETUP kurvex_package SKIP_RETURN_CODE 77 TIMEOUT 300)
  set_tests_properties(${package_tests} PROPERTIES FIXTURES_REQUIRED kurvex_package SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()

# The README's pictures equal what the commands beside them make
# (cmake --build build --target docs makes them anew).
add_test(NAME readme.Pictures
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/readme-pictures.sh $<TARGET_FILE:kurvex> ${CMAKE_SOURCE_DIR}/README.md
                 check ${CMAKE_BINARY_DIR}/readme-pictures)

# The layers run one way: no include or library link reaches a higher layer.
add_test(NAME layers.RunOneWay
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME layers.TheCheckCatchesEveryUpwardReach
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/check_layers_selftest.sh
                 ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.sh)
