# Instrumented builds, each in a build folder of its own (never the default one):
#   ROVEZ_SANITIZE  every program and test with AddressSanitizer (LeakSanitizer included) and
#                   UndefinedBehaviorSanitizer: scripts/test.sh --sanitize
#   ROVEZ_FUZZ      the libFuzzer targets of tools/fuzz, with clang: tools/fuzz/run-fuzzers.sh
option(ROVEZ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ROVEZ_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(ROVEZ_SANITIZE OR ROVEZ_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ROVEZ_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ROVEZ_FUZZ needs clang: CXX=clang++ CC=clang cmake ...")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
