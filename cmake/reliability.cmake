# The long run of random sessions, beyond the few hundred the tests run:
#   cmake --build <dir> --target long-sessions
# KURVEX_LONG_SESSIONS sets how many.
set(KURVEX_LONG_SESSIONS 20000 CACHE STRING "How many random sessions the long-sessions target runs")
add_custom_target(long-sessions
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/long-sessions.sh ${CMAKE_BINARY_DIR} ${KURVEX_LONG_SESSIONS}
  DEPENDS session_tests
  USES_TERMINAL
  COMMENT "Running ${KURVEX_LONG_SESSIONS} random sessions")
