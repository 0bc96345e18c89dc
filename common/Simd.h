// Whether the core's SSE2 paths are compiled, said once for every file that has one.
//
// LEXORIN_HAVE_SSE2 is defined where the target has SSE2 (every x86-64 target: GCC and Clang
// say so with __SSE2__, MSVC with _M_X64), unless the build defines LEXORIN_NO_SIMD, as the
// CMake option LEXORIN_SIMD=OFF does. Each SSE2 path stands beside a scalar path that gives the
// same result; without LEXORIN_HAVE_SSE2 only the scalar paths are compiled.
#pragma once

#if !defined(LEXORIN_NO_SIMD) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define LEXORIN_HAVE_SSE2 1
#endif
