# Building with clang and LLVM's C++ standard library, libc++ (as on macOS), on Debian with the
# packages clang-N, libc++-N-dev and libc++abi-N-dev that script/bootstrap installs:
#
#     cmake -S . -B build-libcxx -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/clang-libcxx.cmake \
#         -DWIRKTAFEL_GTEST_QUELLEN=/usr/src/googletest -DWIRKTAFEL_BENCH=OFF
#
# N is WIRKTAFEL_CLANG_VERSION if given (-DWIRKTAFEL_CLANG_VERSION=19), else what
# script/clangversion answers: the newest version that apt has whole.
# GoogleTest is built from its sources, as the installed one is built against libstdc++.
if(NOT WIRKTAFEL_CLANG_VERSION)
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../script/clangversion"
                    OUTPUT_VARIABLE WIRKTAFEL_CLANG_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE ergebnis)
    if(NOT ergebnis EQUAL 0)
        message(FATAL_ERROR "script/clangversion found no clang with libc++ to install")
    endif()
    set(WIRKTAFEL_CLANG_VERSION "${WIRKTAFEL_CLANG_VERSION}" CACHE STRING
        "Version of clang and libc++ for cmake/clang-libcxx.cmake")
endif()
# The compiler checks' projects read this file again and get the version handed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIRKTAFEL_CLANG_VERSION)
set(CMAKE_C_COMPILER clang-${WIRKTAFEL_CLANG_VERSION})
set(CMAKE_CXX_COMPILER clang++-${WIRKTAFEL_CLANG_VERSION})
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -stdlib=libc++)
