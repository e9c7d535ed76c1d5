# Builds the page with Vite and turns dist/ into a C++ source holding the Brotli asset table.
set(SAHIFA_DIR ${CMAKE_SOURCE_DIR}/frontend)
file(GLOB_RECURSE SAHIFA_SOURCES CONFIGURE_DEPENDS
  ${SAHIFA_DIR}/*.ts ${SAHIFA_DIR}/*.tsx ${SAHIFA_DIR}/*.mjs ${SAHIFA_DIR}/*.c ${SAHIFA_DIR}/*.css ${SAHIFA_DIR}/*.html ${SAHIFA_DIR}/*.json ${SAHIFA_DIR}/*.svg)
list(FILTER SAHIFA_SOURCES EXCLUDE REGEX "/(node_modules|dist)/|\\.test\\.tsx?$")

set(SAHIFA_STAMP ${CMAKE_BINARY_DIR}/sahifa.stamp)
add_custom_command(
  OUTPUT ${SAHIFA_STAMP}
  COMMAND node ${CMAKE_SOURCE_DIR}/scripts/litsenziyalar.mjs ${SAHIFA_DIR}/shell/haqida/litsenziyalar.js ${SAHIFA_DIR}
  COMMAND npx tsc --noEmit -p .
  COMMAND npx vite build --logLevel warn --outDir ${CMAKE_BINARY_DIR}/sahifa-dist --emptyOutDir
  COMMAND ${CMAKE_COMMAND} -E touch ${SAHIFA_STAMP}
  WORKING_DIRECTORY ${SAHIFA_DIR}
  DEPENDS ${SAHIFA_SOURCES} ${CMAKE_SOURCE_DIR}/scripts/litsenziyalar.mjs ${SAHIFA_DIR}/package-lock.json
  COMMENT "Building the page (Vite)"
  VERBATIM)

add_executable(varaq_yasash ${CMAKE_SOURCE_DIR}/src/tools/varaq_yasash.cpp)
target_link_libraries(varaq_yasash PRIVATE PkgConfig::BROTLI OpenSSL::Crypto)

set(SAHIFA_TABLE ${CMAKE_BINARY_DIR}/sahifa_jadvali.cpp)
add_custom_command(
  OUTPUT ${SAHIFA_TABLE}
  COMMAND varaq_yasash ${CMAKE_BINARY_DIR}/sahifa-dist ${SAHIFA_TABLE}
  DEPENDS varaq_yasash ${SAHIFA_STAMP}
  COMMENT "Embedding the page as a Brotli asset table"
  VERBATIM)

add_library(lumivar_sahifa STATIC ${SAHIFA_TABLE})
target_include_directories(lumivar_sahifa PUBLIC ${CMAKE_SOURCE_DIR}/src)
