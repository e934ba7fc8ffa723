# Cross-building the parts without Qt for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, package g++-mingw-w64-x86-64-posix); the tests run under Wine:
#
#     cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DWIRKTAFEL_NUR_KERN=ON -DWIRKTAFEL_GTEST_QUELLEN=/usr/src/googletest
#     cmake --build build-mingw && ctest --test-dir build-mingw
#
# script/test does this with a Wine prefix of its own. Everything is linked statically, so the
# programs need no MinGW DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(WIRKTAFEL_WINE wine)
if(WIRKTAFEL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${WIRKTAFEL_WINE}")
endif()
