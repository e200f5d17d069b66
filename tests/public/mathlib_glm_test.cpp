// The view routines checked against an independent maths library: the axes of a set of
// angles, the world-to-eye turn, the full inverse and the inverse of a rigid transform.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "public/mathlib.h"

namespace {

const float kGlmTolerance = 1e-5f;

// Our matrices are rows of a column-vector transform; glm keeps columns.
glm::mat4 ToGlm(const matrix4x4 m)
{
	glm::mat4 g;
	for (int row = 0; row < 4; row++)
		for (int col = 0; col < 4; col++)
			g[col][row] = m[row][col];
	return g;
}

void ExpectSame(const matrix4x4 ours, const glm::mat4 &theirs, const char *what)
{
	for (int row = 0; row < 4; row++)
		for (int col = 0; col < 4; col++)
			EXPECT_NEAR(ours[row][col], theirs[col][row], kGlmTolerance) << what << " [" << row << "][" << col << "]";
}

// The engine's entity rotation: yaw about z, then pitch about y, then roll about x.
glm::mat4 EntityRotation(const float angles[3])
{
	glm::mat4 m(1.0f);
	m = glm::rotate(m, glm::radians(angles[1]), glm::vec3(0, 0, 1));
	m = glm::rotate(m, glm::radians(angles[0]), glm::vec3(0, 1, 0));
	m = glm::rotate(m, glm::radians(angles[2]), glm::vec3(1, 0, 0));
	return m;
}

const float kAngles[][3] = {{0, 0, 0}, {30, 45, 0}, {-20, 170, 35}, {89, -90, 10}, {90, 0, 0}, {12.5f, 300, -60}};

TEST(ViewRoutines, AngleVectorsAreTheColumnsOfTheEntityRotation)
{
	for (const auto &angles : kAngles)
	{
		vec3_t forward, right, up;
		AngleVectors(angles, forward, right, up);
		const glm::mat4 r = EntityRotation(angles);
		for (int k = 0; k < 3; k++)
		{
			EXPECT_NEAR(forward[k], r[0][k], kGlmTolerance);
			EXPECT_NEAR(right[k], -r[1][k], kGlmTolerance);  // right is the negated left axis
			EXPECT_NEAR(up[k], r[2][k], kGlmTolerance);
		}
	}
	vec3_t forward;
	AngleVectors(kAngles[1], forward, nullptr, nullptr);  // the others may be left out
	EXPECT_NEAR(forward[2], -std::sin(glm::radians(30.0f)), kGlmTolerance);
}

TEST(ViewRoutines, TheModelviewTurnsWorldAxesIntoEyeAxes)
{
	matrix4x4 m;
	Matrix4x4_CreateModelview(m);
	// Forward (+x) looks down -z, left (+y) is -x, up (+z) is +y.
	const glm::mat4 expected = glm::rotate(glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)),
		glm::radians(90.0f), glm::vec3(0, 0, 1));
	ExpectSame(m, expected, "modelview");
	const glm::vec4 eye = ToGlm(m) * glm::vec4(1, 0, 0, 1);
	EXPECT_NEAR(eye.z, -1.0f, kGlmTolerance);
}

TEST(ViewRoutines, TheFullInverseMatchesAndASingularMatrixHasNone)
{
	matrix4x4 m;
	const vec3_t origin = {10, -20, 30};
	Matrix4x4_CreateFromEntity(m, kAngles[2], origin, 2.0f);
	m[3][0] = 0.1f;  // a projective row too
	m[3][3] = 1.5f;
	matrix4x4 inverse;
	ASSERT_TRUE(Matrix4x4_Invert_Full(inverse, m));
	ExpectSame(inverse, glm::inverse(ToGlm(m)), "inverse");

	matrix4x4 singular = {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 0, 1, 0}, {0, 0, 0, 1}};
	matrix4x4 untouched = {{7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}};
	EXPECT_FALSE(Matrix4x4_Invert_Full(untouched, singular));
	EXPECT_EQ(untouched[0][0], 7.0f);
}

TEST(ViewRoutines, TheInverseTransformUndoesARigidTransform)
{
	for (const auto &angles : kAngles)
	{
		matrix4x4 m;
		const vec3_t origin = {5, 6, -7};
		Matrix4x4_CreateFromEntity(m, angles, origin, 1.0f);
		const glm::vec4 local = glm::inverse(ToGlm(m)) * glm::vec4(100, -50, 25, 1);
		const vec3_t world = {100, -50, 25};
		vec3_t out;
		Matrix4x4_VectorITransform(m, world, out);
		EXPECT_NEAR(out[0], local.x, 1e-3f);
		EXPECT_NEAR(out[1], local.y, 1e-3f);
		EXPECT_NEAR(out[2], local.z, 1e-3f);
	}
}

}  // namespace
