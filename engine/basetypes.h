/*
 * Scalar, vector and colour types that every engine table uses.
 *
 * The engine is C: these headers compile as C11 and as C++17, and everything
 * crossing a table is a plain C type. Repeating one of these typedefs with the
 * same type elsewhere is harmless in both languages.
 */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QORV_EXTERN_C_BEGIN extern "C" {
#define QORV_EXTERN_C_END }
#else
#define QORV_EXTERN_C_BEGIN
#define QORV_EXTERN_C_END
#endif

/* printf-style checking for the engine's console and error slots; it changes no
 * calling convention, it only lets the compiler check the arguments. */
#if defined(__GNUC__)
#define QORV_PRINTF_LIKE(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define QORV_PRINTF_LIKE(fmt, first)
#endif

QORV_EXTERN_C_BEGIN

typedef unsigned char byte;
typedef int qboolean; /* 0 false, anything else true */

typedef float vec_t;
typedef vec_t vec2_t[2];
typedef vec_t vec3_t[3];
typedef vec_t vec4_t[4];
typedef byte rgba_t[4]; /* red, green, blue, alpha */

/* A light sample: each channel 0..255 for a plain sample (lighting may add up
 * beyond 255 before it is clamped by the one who reads it). Returned by value. */
typedef struct colorVec
{
	unsigned int r, g, b, a;
} colorVec;

/* A point handed by value from one library to another (the client's muzzle-flash export):
 * a plain record of three floats, which every compiler passes the same way. */
typedef struct vec3_record_s
{
	vec_t x, y, z;
} vec3_record_t;

QORV_EXTERN_C_END

static_assert(sizeof(qboolean) == 4, "qboolean is a 32-bit int");
static_assert(sizeof(vec3_t) == 12, "vec3_t is three floats");
static_assert(sizeof(vec3_record_t) == 12, "vec3_record_t is three floats");
static_assert(sizeof(colorVec) == 16, "colorVec is four 32-bit channels");
