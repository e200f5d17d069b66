// The shared-seed random numbers: the game server draws its weapon randomness from the
// same generator and table, seeded by the seed each user command carries, so that the
// client's predicted spread matches the server's shots. All arithmetic is unsigned
// 32-bit with wrap-around.
#pragma once

#include <cstdint>

#define SEED_TABLE_SIZE 256

// Every entry lies between 315 and 32602; defined once, in seed_table.cpp.
extern const uint32_t seed_table[SEED_TABLE_SIZE];

void U_Srand(unsigned int seed);
// The next value, 0 to 0x0FFFFFFF.
unsigned int U_Random();

// low + a draw modulo (high - low + 1); low itself when high equals low. The span is
// taken on unsigned values, and a span of 2^32 uses the draw whole.
int UTIL_SharedRandomLong(unsigned int seed, int low, int high);
// low + (16 bits of a draw / 65536) times the span truncated to an integer; low itself
// when that span is 0.
float UTIL_SharedRandomFloat(unsigned int seed, float low, float high);
