# `cmake --build build --target docs` makes every picture in docs/ anew from
# the command printed beside it in README.md; the test readme.Pictures checks
# that the committed ones still equal what those commands make.
add_custom_target(docs
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/readme-pictures.sh $<TARGET_FILE:kurvex> ${CMAKE_SOURCE_DIR}/README.md update
  DEPENDS kurvex
  COMMENT "Making the README's pictures in docs/"
  VERBATIM)
