# The sound library's effects, synthesised into the resource folder beside the program:
# <build>/resources/kutubxona/sfx/<id>.wav, one per catalogue row. Rebuilt when the script or the
# catalogue changes.
set(KUTUBXONA_DIR ${CMAKE_BINARY_DIR}/resources/kutubxona)
add_custom_command(
  OUTPUT ${KUTUBXONA_DIR}/sfx/.yasaldi
  COMMAND node ${CMAKE_SOURCE_DIR}/scripts/sfx-yasash.mjs ${KUTUBXONA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KUTUBXONA_DIR}/sfx/.yasaldi
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/sfx-yasash.mjs ${CMAKE_SOURCE_DIR}/frontend/katalog/sfx.ts
  COMMENT "Synthesising the sound library"
  VERBATIM)
add_custom_target(kutubxona_sfx ALL DEPENDS ${KUTUBXONA_DIR}/sfx/.yasaldi)
