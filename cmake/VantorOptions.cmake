# Compile settings shared by every target of the project.
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE
    -Wall -Wextra
    # The maths must give the same bits everywhere: no fused multiply-add
    # contraction and no fast-math reordering.
    -ffp-contract=off)

option(VANTOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VANTOR_SANITIZE)
    target_compile_options(vantor_warnings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(vantor_warnings INTERFACE -fsanitize=address,undefined)
endif()
