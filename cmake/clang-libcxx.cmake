# Building with clang and LLVM's C++ standard library, libc++ (as on macOS), on Debian with the
# packages clang-14, libc++-14-dev and libc++abi-14-dev:
#
#     cmake -S . -B build-libcxx -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/clang-libcxx.cmake \
#         -DWIRKTAFEL_GTEST_QUELLEN=/usr/src/googletest -DWIRKTAFEL_BENCH=OFF
#
# GoogleTest is built from its sources, as the installed one is built against libstdc++.
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -stdlib=libc++)
