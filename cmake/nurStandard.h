// Included before every source of the core when it is built with WIRKTAFEL_NUR_STANDARD=ON
// (script/test): the core then compiles as a compiler without GCC's and Clang's extensions
// would see it. The standard and system headers come first, as they may use these names
// themselves; after them each of the compilers' own constructs is an error, so one used
// outside wirktafel/Portabel.h (or inside it without its standard fallback) fails the build.
#pragma once

#include <bits/stdc++.h>

#if defined(_WIN32)
#include <io.h>
#else
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

#pragma GCC poison __int128 __extension__ __attribute__ __typeof__ __restrict
#pragma GCC poison __builtin_add_overflow __builtin_sub_overflow __builtin_mul_overflow
#pragma GCC poison __builtin_cpu_init __builtin_cpu_supports __builtin_expect
#pragma GCC poison __builtin_unreachable __builtin_popcountll __builtin_clzll __builtin_ctzll
