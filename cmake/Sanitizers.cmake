# QUORVANE_SANITIZE: everything (program, tests, benchmarks) with AddressSanitizer and
# UndefinedBehaviorSanitizer; a report stops the process, so no finding passes as a warning.
# QUORVANE_FUZZ: the same sanitizers for libFuzzer targets (clang), with the code under test
# instrumented for coverage.
if(QUORVANE_SANITIZE OR QUORVANE_FUZZ)
  set(QUORVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${QUORVANE_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The instrumented big functions (the software real's, the tables of test cases) exceed
    # GCC's size limit for variable tracking; it would only note that and drop the tracking.
    add_compile_options(-fno-var-tracking-assignments)
  endif()
endif()
if(QUORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORVANE_FUZZ needs clang (for example -DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
