// The 162 vertex normals of alias models: unit vectors spread evenly over the sphere,
// indexed by a packed vertex's normal index. The renderer lights vertices with them and
// the stand-in engine's model builder picks each vertex's index from them.
#pragma once

#define NUM_ALIAS_NORMALS 162

extern const float m_bytenormals[NUM_ALIAS_NORMALS][3];

// The index of the table entry nearest to the direction n (which need not be unit length).
int AliasNearestNormal(const float n[3]);
