// What a bullet does to a surface of each material: the impact sounds and their volume,
// how much penetration power the material takes, the colour of the dust and whether it
// throws sparks.
#pragma once

struct BulletMaterial
{
	const char *const *sounds;
	int soundCount;
	float volume;
	float attenuation;
	float powerFactor;
	unsigned char r, g, b;
	bool sparks;
};

// The material of a texture-type letter; 0 (no texture) and unlisted letters included.
const BulletMaterial &EV_BulletMaterial(char textureType);
