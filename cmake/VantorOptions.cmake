# Compile settings shared by every target of the project.
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE
    -Wall -Wextra
    # The maths must give the same bits everywhere: no fused multiply-add
    # contraction and no fast-math reordering.
    -ffp-contract=off)

option(VANTOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The fuzz targets need the sanitizers in everything they link, so the fuzz
# build is a sanitizer build whose code also carries libFuzzer's coverage.
if(VANTOR_BUILD_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTOR_BUILD_FUZZ needs clang for libFuzzer, not ${CMAKE_CXX_COMPILER_ID}: "
        "configure a fresh build folder with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "
        "(Debian packages clang and libclang-rt-14-dev), or use scripts/fuzz.")
endif()
if(VANTOR_SANITIZE OR VANTOR_BUILD_FUZZ)
    target_compile_options(vantor_warnings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(vantor_warnings INTERFACE -fsanitize=address,undefined)
endif()
if(VANTOR_BUILD_FUZZ)
    # Coverage only: each fuzz target links libFuzzer's main itself.
    target_compile_options(vantor_warnings INTERFACE -fsanitize=fuzzer-no-link)
endif()
