# The checking builds. KORVID_SANITIZE instruments every library, program and test with
# AddressSanitizer and UndefinedBehaviorSanitizer; the first report ends the process with an
# abort. KORVID_FUZZ (clang only) adds the coverage hooks that libFuzzer steers by, and builds
# the fuzz targets as libFuzzer programs.
option(KORVID_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KORVID_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)

if(KORVID_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KORVID_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

if(KORVID_SANITIZE)
  # -O1: quick to compile, fast enough to run, and the reports' stacks stay whole.
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)

  # The options every instrumented program starts with, built into each executable, so that a
  # program started by a test, by kvd or by hand stops at the first report just the same; the
  # ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS of the environment still add to them.
  add_library(korvid_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  target_compile_definitions(korvid_sanitizer_defaults
    PRIVATE KORVID_LEAK_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/leak-suppressions.txt")
  link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:korvid_sanitizer_defaults>")
endif()

if(KORVID_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
