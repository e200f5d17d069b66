// QRCON wire format: every frame starts with a 12-byte big-endian header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

enum {
	QRCON_HEADER_SIZE = 12,
	QRCON_VERSION = 212,      // what the client writes; received values are not checked
	QRCON_MAX_FRAME = 65535,  // the 16-bit length field
	QRCON_PRNT_TEXT = 40,     // console text of a "PRNT" frame starts here
	QRCON_ADON_NAME_LEN = 14, // 16-bit name length of an "ADON" frame
	QRCON_ADON_NAME = 16,     // the server's name follows it
	QRCON_MAX_COMMAND = 4083, // a "CMND" frame never exceeds 4096 bytes
};

struct qrcon_header_t {
	char type[4]; // "CMND", "PRNT" or "ADON", not terminated
	uint32_t version;
	uint16_t length; // whole frame, header included
	uint16_t handle; // written as 0, never read
};

inline void QRcon_WriteHeader(unsigned char *out, const qrcon_header_t *h)
{
	memcpy(out, h->type, 4);
	out[4] = (unsigned char)(h->version >> 24);
	out[5] = (unsigned char)(h->version >> 16);
	out[6] = (unsigned char)(h->version >> 8);
	out[7] = (unsigned char)h->version;
	out[8] = (unsigned char)(h->length >> 8);
	out[9] = (unsigned char)h->length;
	out[10] = (unsigned char)(h->handle >> 8);
	out[11] = (unsigned char)h->handle;
}

inline void QRcon_ReadHeader(const unsigned char *in, qrcon_header_t *h)
{
	memcpy(h->type, in, 4);
	h->version = ((uint32_t)in[4] << 24) | ((uint32_t)in[5] << 16) | ((uint32_t)in[6] << 8) | in[7];
	h->length = (uint16_t)((in[8] << 8) | in[9]);
	h->handle = (uint16_t)((in[10] << 8) | in[11]);
}

inline bool QRcon_IsType(const qrcon_header_t *h, const char *type)
{
	return memcmp(h->type, type, 4) == 0;
}
