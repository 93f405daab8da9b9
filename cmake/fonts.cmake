# Builds the font converter and runs it over Debian's console font and the
# Hershey vector fonts; the generated tables are compiled into kurvex_core.
# A cross build (the browser page) runs a converter built for this machine instead.
set(KURVEX_FONTGEN "" CACHE FILEPATH "A font converter built for the build machine (cross builds)")
if(CMAKE_CROSSCOMPILING AND NOT KURVEX_FONTGEN)
  message(FATAL_ERROR "A cross build needs the font converter built for this machine: "
                      "build kurvex_fontgen natively and pass -DKURVEX_FONTGEN=<path>")
endif()

set(KURVEX_CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH
    "8x8 PSF console font with a Unicode table (Debian console-setup-linux)")
set(KURVEX_TRIPLEX_FONT /usr/share/hershey-fonts/rowmant.jhf CACHE FILEPATH
    "Hershey Roman Triplex (Debian hershey-fonts-data)")
set(KURVEX_SMALL_FONT /usr/share/hershey-fonts/rowmans.jhf CACHE FILEPATH
    "Hershey Roman Simplex (Debian hershey-fonts-data)")

if(KURVEX_FONTGEN)
  set(fontgen ${KURVEX_FONTGEN})
else()
  find_package(ZLIB REQUIRED)
  add_executable(kurvex_fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp ${CMAKE_SOURCE_DIR}/tools/fontgen_strikes.cpp)
  target_link_libraries(kurvex_fontgen PRIVATE ZLIB::ZLIB)
  kurvex_warnings(kurvex_fontgen)
  set(fontgen kurvex_fontgen)
endif()

# Our own hand-tuned pictures of the stroked glyphs at the screen's sizes.
set(KURVEX_FONT_STRIKES ${CMAKE_SOURCE_DIR}/tools/font_strikes.txt)

set(KURVEX_FONT_OUTPUT ${CMAKE_BINARY_DIR}/generated/fonts_generated.cpp)
add_custom_command(
  OUTPUT ${KURVEX_FONT_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${fontgen} ${KURVEX_CONSOLE_FONT} ${KURVEX_TRIPLEX_FONT} ${KURVEX_SMALL_FONT}
          ${KURVEX_FONT_STRIKES} ${KURVEX_FONT_OUTPUT}
  DEPENDS ${fontgen} ${KURVEX_CONSOLE_FONT} ${KURVEX_TRIPLEX_FONT} ${KURVEX_SMALL_FONT}
          ${KURVEX_FONT_STRIKES}
  COMMENT "Converting the built-in fonts"
  VERBATIM)
add_custom_target(kurvex_fonts DEPENDS ${KURVEX_FONT_OUTPUT})

set(KURVEX_FONT_SOURCES ${KURVEX_FONT_OUTPUT})
set(KURVEX_FONT_TARGET kurvex_fonts)
