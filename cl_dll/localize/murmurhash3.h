// MurmurHash3: the 32-bit x86 hash the localisation dictionary keys its buckets with,
// and the 128-bit x64 variant offered beside it.
#pragma once

// The 32-bit x86 hash of len bytes. With bCaseInsensitive every byte is masked with
// 0xDF before it is mixed, so ASCII letters of either case hash alike.
unsigned MurmurHash3_32(const void *key, int len, unsigned seed, bool bCaseInsensitive);

// The 128-bit x64 hash of len bytes: 16 bytes into out (two 64-bit halves, low half
// first, each in the machine's little-endian order).
void MurmurHash3_128(const void *key, int len, unsigned seed, void *out);
