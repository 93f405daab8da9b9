# Installation: the program, its desktop entry, an icon it draws of itself at
# build time, and its manual page.
include(GNUInstallDirs)

add_executable(kurvex_make_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(kurvex_make_icon PRIVATE kurvex_app)
kurvex_warnings(kurvex_make_icon)

set(KURVEX_ICON ${CMAKE_BINARY_DIR}/icons/kurvex.png)
add_custom_command(
  OUTPUT ${KURVEX_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND kurvex_make_icon ${KURVEX_ICON} 64
  DEPENDS kurvex_make_icon
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(kurvex_icon ALL DEPENDS ${KURVEX_ICON})

install(TARGETS kurvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kurvex_window)
  install(TARGETS kurvex_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kurvex)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/kurvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KURVEX_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/kurvex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The install tree is checked by batch_tests, which must find the icon built.
function(kurvex_icon_before_batch_tests)
  if(TARGET batch_tests)
    add_dependencies(batch_tests kurvex_icon kurvex)
  endif()
endfunction()
cmake_language(DEFER CALL kurvex_icon_before_batch_tests)
