# Installation: the program, its window module, its desktop entry, icons it
# draws of itself at build time, its manual page and its copyright notices;
# then the Debian package of the same tree (cmake/package.cmake).
include(GNUInstallDirs)

add_executable(kurvex_make_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(kurvex_make_icon PRIVATE kurvex_launch)
kurvex_warnings(kurvex_make_icon)

# The icon at 64x64 and the larger sizes of the hicolor theme that fit a screen.
set(KURVEX_ICON_SIZES 64 128 256)
set(KURVEX_ICONS "")
foreach(size ${KURVEX_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kurvex.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND kurvex_make_icon ${icon} ${size}
    DEPENDS kurvex_make_icon
    COMMENT "Drawing the icon at ${size}x${size}"
    VERBATIM)
  list(APPEND KURVEX_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The window carries the 64x64 icon, built into the window module as a header.
if(TARGET kurvex_sdl_objects)
  set(KURVEX_ICON_HEADER ${CMAKE_BINARY_DIR}/generated/kurvex_icon.h)
  add_custom_command(
    OUTPUT ${KURVEX_ICON_HEADER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND kurvex_make_icon ${KURVEX_ICON_HEADER} 64
    DEPENDS kurvex_make_icon
    COMMENT "Drawing the window's icon"
    VERBATIM)
  target_sources(kurvex_sdl_objects PRIVATE ${KURVEX_ICON_HEADER})
  target_include_directories(kurvex_sdl_objects PRIVATE ${CMAKE_BINARY_DIR}/generated)
endif()

# The manual and the desktop entry carry the project's version. Debian wants
# manuals and changelogs compressed, without a time stamp in the gzip header.
configure_file(${CMAKE_SOURCE_DIR}/data/kurvex.1 ${CMAKE_BINARY_DIR}/kurvex.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/kurvex.desktop ${CMAKE_BINARY_DIR}/kurvex.desktop @ONLY)
set(KURVEX_MAINTAINER "Kurvex developers <kurvex@example.org>" CACHE STRING
    "The package's maintainer, as \"Name <address>\"")
# The changelog's date is SOURCE_DATE_EPOCH's when it is set, else the last
# commit's, so that one tree makes one package; a tree without Git history
# (the source archive) falls back to the time of configuration. It is read
# when the build is configured (as dev.sh does at every call).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE kurvex_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE kurvex_git_result ERROR_QUIET)
    if(kurvex_git_result EQUAL 0 AND kurvex_commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${kurvex_commit_time})
    endif()
  endif()
endif()
string(TIMESTAMP KURVEX_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog ${CMAKE_BINARY_DIR}/changelog @ONLY)
find_program(KURVEX_GZIP gzip REQUIRED)
foreach(doc kurvex.1 changelog)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${doc}.gz
    COMMAND ${KURVEX_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/${doc}
    DEPENDS ${CMAKE_BINARY_DIR}/${doc}
    VERBATIM)
endforeach()
add_custom_target(kurvex_data ALL DEPENDS ${KURVEX_ICONS} ${CMAKE_BINARY_DIR}/kurvex.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)

install(TARGETS kurvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kurvex_window)
  # A module the program opens, not a program: not executable.
  install(TARGETS kurvex_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kurvex
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
install(FILES ${CMAKE_BINARY_DIR}/kurvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/kurvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README is the manual's SEE ALSO: how Kurvex is built, tested and packaged.
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The install tree is checked by batch_tests, which must find the data built.
function(kurvex_icon_before_batch_tests)
  if(TARGET batch_tests)
    add_dependencies(batch_tests kurvex_data kurvex)
  endif()
endfunction()
cmake_language(DEFER CALL kurvex_icon_before_batch_tests)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
