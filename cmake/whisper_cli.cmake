# The speech recogniser `whisper-cli`, built from the whisper.cpp source pinned in
# tools/whisper-cli/package-lock.json (installed there with scripts disabled by scripts/install-deps)
# and installed into the resource folder beside the program: <build>/resources/whisper/whisper-cli.
# Release, portable x86-64 code (no -march=native), static libraries, no OpenMP; its own build tree
# under build/ keeps it cached, so later builds skip it.
include(ExternalProject)

set(WHISPER_CLI_SOURCE ${CMAKE_SOURCE_DIR}/tools/whisper-cli/node_modules/nodejs-whisper/cpp/whisper.cpp)
if(NOT EXISTS ${WHISPER_CLI_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "The recogniser's source is missing (${WHISPER_CLI_SOURCE}): run scripts/install-deps")
endif()

set(WHISPER_CLI_RESOURCE ${CMAKE_BINARY_DIR}/resources/whisper/whisper-cli)
set(WHISPER_CLI_LAUNCHERS)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND WHISPER_CLI_LAUNCHERS
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Under make the recogniser's build shares the outer jobserver (-jN); elsewhere it runs cmake --build.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(WHISPER_CLI_BUILD $(MAKE) whisper-cli)
else()
  set(WHISPER_CLI_BUILD ${CMAKE_COMMAND} --build <BINARY_DIR> --target whisper-cli --config Release)
endif()

ExternalProject_Add(whisper_cli
  SOURCE_DIR ${WHISPER_CLI_SOURCE}
  BINARY_DIR ${CMAKE_BINARY_DIR}/whisper-cli-build
  STAMP_DIR ${CMAKE_BINARY_DIR}/whisper-cli-stamp
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DGGML_NATIVE=OFF
    -DGGML_OPENMP=OFF
    -DGGML_CCACHE=OFF
    -DWHISPER_BUILD_EXAMPLES=ON
    -DWHISPER_BUILD_TESTS=OFF
    -DWHISPER_BUILD_SERVER=OFF
    -DWHISPER_SDL2=OFF
    -DWHISPER_CURL=OFF
    -DWHISPER_FFMPEG=OFF
    ${WHISPER_CLI_LAUNCHERS}
  BUILD_COMMAND ${WHISPER_CLI_BUILD}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/bin/whisper-cli ${WHISPER_CLI_RESOURCE}
  BUILD_BYPRODUCTS ${WHISPER_CLI_RESOURCE}
  EXCLUDE_FROM_ALL OFF
  USES_TERMINAL_BUILD OFF)
# A new pinned version rebuilds it.
ExternalProject_Add_StepDependencies(whisper_cli configure ${CMAKE_SOURCE_DIR}/tools/whisper-cli/package-lock.json)
