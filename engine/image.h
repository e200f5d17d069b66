/*
 * Decoded images and texture flags shared between the engine's image loader,
 * the renderers and the client library.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

/* Pixel formats of a decoded image; 8..20 are compressed. */
typedef enum
{
	PF_UNKNOWN = 0,
	PF_INDEXED_24 = 1, /* palette indices, 24-bit palette */
	PF_INDEXED_32 = 2, /* palette indices, 32-bit palette */
	PF_RGBA_32 = 3,
	PF_BGRA_32 = 4,
	PF_RGB_24 = 5,
	PF_BGR_24 = 6,
	PF_LUMINANCE = 7,
	PF_DXT1 = 8,
	PF_DXT3 = 9,
	PF_DXT5 = 10,
	PF_ATI2 = 11,
	PF_BC4_SIGNED = 12,
	PF_BC4_UNSIGNED = 13,
	PF_BC5_SIGNED = 14,
	PF_BC5_UNSIGNED = 15,
	PF_BC6H_SIGNED = 16,
	PF_BC6H_UNSIGNED = 17,
	PF_BC7_UNORM = 18,
	PF_BC7_SRGB = 19,
	PF_KTX2_RAW = 20,
	PF_TOTALCOUNT = 21
} pixformat_t;

/* Image flags: what an image is, and processing requests to Image_Process. */
enum
{
	IMAGE_CUBEMAP = 0x1,
	IMAGE_HAS_ALPHA = 0x2,
	IMAGE_HAS_COLOR = 0x4,
	IMAGE_COLORINDEX = 0x8,
	IMAGE_HAS_LUMA = 0x10,
	IMAGE_SKYBOX = 0x20,
	IMAGE_QUAKESKY = 0x40,
	IMAGE_DDS_FORMAT = 0x80,
	IMAGE_MULTILAYER = 0x100,
	IMAGE_ONEBIT_ALPHA = 0x200,
	IMAGE_QUAKEPAL = 0x400,
	IMAGE_PREMULTIPLIED = 0x800,
	IMAGE_PLAYERDECAL = 0x1000,

	IMAGE_FLIP_X = 0x10000,
	IMAGE_FLIP_Y = 0x20000,
	IMAGE_ROT_90 = 0x40000,
	IMAGE_ROT180 = 0x30000, /* both flips */
	IMAGE_ROT270 = 0x70000,
	IMAGE_RESAMPLE = 0x100000,
	IMAGE_FORCE_RGBA = 0x800000,
	IMAGE_MAKE_LUMA = 0x1000000,
	IMAGE_QUANTIZE = 0x2000000,
	IMAGE_LIGHTGAMMA = 0x4000000,
	IMAGE_REMAP = 0x8000000
};

/* Loader force flags (Image_SetForceFlags). */
enum
{
	IL_KEEP_8BIT = 0x2,   /* keep indexed data as it is */
	IL_DONTFLIP_TGA = 0x8 /* keep TGA rows as stored */
};

/* The engine's decoded image. */
typedef struct rgbdata_s
{
	uint16_t width, height;
	uint16_t depth; /* layers or slices; 0 or 1 for a flat image */
	pixformat_t type;
	unsigned int flags; /* IMAGE_* */
	uint16_t encode;    /* custom encoding of compressed data */
	uint8_t numMips;    /* levels in buffer; 0 or 1 = base level only */
	byte *palette;      /* indexed images only */
	byte *buffer;       /* faces one after another, each with its levels */
	rgba_t fogParams;   /* red, green, blue, density */
	size_t size;        /* bytes in buffer */
} rgbdata_t;

/* Raw layout of a pixel format, as Image_GetPFDesc describes it. */
enum
{
	RF_COMPRESSED = 0,
	RF_RGBA = 1,
	RF_BGRA = 2,
	RF_BGR = 3,
	RF_LUMINANCE = 4
};

typedef struct pixformat_desc_s
{
	int format; /* pixformat_t */
	char name[16];
	unsigned int rawformat; /* RF_* */
	int bpp;                /* bytes per pixel; 0 for compressed formats */
} pixformat_desc_t;

/* Texture flags, passed to every texture call of the renderer interfaces. */
typedef enum
{
	TF_COLORMAP = 0x0,
	TF_NEAREST = 0x1,
	TF_KEEP_SOURCE = 0x2,
	TF_NOFLIP_TGA = 0x4,
	TF_EXPAND_SOURCE = 0x8,
	TF_RECTANGLE = 0x20,
	TF_CUBEMAP = 0x40,
	TF_DEPTHMAP = 0x80,
	TF_QUAKEPAL = 0x100,
	TF_LUMINANCE = 0x200,
	TF_SKYSIDE = 0x400,
	TF_CLAMP = 0x800,
	TF_NOMIPMAP = 0x1000,
	TF_HAS_LUMA = 0x2000,
	TF_MAKELUMA = 0x4000,
	TF_NORMALMAP = 0x8000,
	TF_HAS_ALPHA = 0x10000,
	TF_FORCE_COLOR = 0x20000,
	TF_UPDATE = 0x40000,
	TF_BORDER = 0x80000,
	TF_TEXTURE_3D = 0x100000,
	TF_ATLAS_PAGE = 0x200000,
	TF_ALPHACONTRAST = 0x400000,
	TF_PREMULTIPLIED = 0x800000,
	TF_IMG_UPLOADED = 0x2000000,
	TF_ARB_FLOAT = 0x4000000,
	TF_NOCOMPARE = 0x8000000,
	TF_ARB_16BIT = 0x10000000,
	TF_MULTISAMPLE = 0x20000000,
	TF_ALLOW_NEAREST = 0x40000000
} texFlags_t;

QORV_EXTERN_C_END

static_assert(sizeof(pixformat_t) == 4, "pixformat_t is 32 bits");
static_assert(sizeof(texFlags_t) == 4, "texFlags_t is 32 bits");
static_assert(offsetof(rgbdata_t, type) == 8, "rgbdata_t.type");
static_assert(offsetof(rgbdata_t, flags) == 12, "rgbdata_t.flags");
static_assert(offsetof(rgbdata_t, numMips) == 18, "rgbdata_t.numMips");
static_assert(offsetof(rgbdata_t, palette) == (sizeof(void *) == 4 ? 20 : 24), "rgbdata_t.palette");
static_assert(offsetof(rgbdata_t, fogParams) == offsetof(rgbdata_t, buffer) + sizeof(void *), "rgbdata_t.fogParams");
static_assert(sizeof(rgbdata_t) == (sizeof(void *) == 4 ? 36 : 56), "rgbdata_t size");
