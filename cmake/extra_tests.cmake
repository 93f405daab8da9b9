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
endif()

# The layers run one way: no include or library link reaches a higher layer.
add_test(NAME layers.RunOneWay
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME layers.TheCheckCatchesEveryUpwardReach
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/check_layers_selftest.sh
                 ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.sh)
