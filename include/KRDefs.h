/**
 * @file
 * KRDefs.h - what every Krondel header needs: the export macro, C linkage
 * brackets and the handful of fixed-width types the API speaks in.
 *
 * Compiles as C99 and as C++.
 */
#ifndef KRDEFS_H
#define KRDEFS_H

#include <stdint.h>

/** @def KR_API
 * Marks what the library exports: dllexport or dllimport on Windows, default
 * visibility elsewhere (the library is built with hidden visibility). */
/* The library's own sources define KRONDEL_BUILD; a game only imports. */
#if defined(_WIN32)
#if defined(KRONDEL_BUILD)
#define KR_API __declspec(dllexport)
#else
#define KR_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define KR_API __attribute__((visibility("default")))
#else
#define KR_API
#endif

/** @def KR_EXTERN_C_BEGIN
 * Opens C linkage for the declarations that follow, in C++ only. */
/** @def KR_EXTERN_C_END
 * Closes what KR_EXTERN_C_BEGIN opened. */
#ifdef __cplusplus
#define KR_EXTERN_C_BEGIN extern "C" {
#define KR_EXTERN_C_END }
#else
#define KR_EXTERN_C_BEGIN
#define KR_EXTERN_C_END
#endif

/** Library version, printed by the start-up banner. */
#define KR_VERSION 1.04

KR_EXTERN_C_BEGIN

/** The empty operation: takes nothing, does nothing. KRGfxUpdate and
 * KRGfxCone are further names of the same function (one address). */
KR_API void KRMathInit(void);

KR_EXTERN_C_END

#endif /* KRDEFS_H */
