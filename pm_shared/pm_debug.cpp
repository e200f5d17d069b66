// Outlines of boxes and entities drawn with particles through the record's particle
// callback, for looking at collision by eye. Nothing calls them in normal play.
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// Spacing in units between particles along a line; a 10-unit line gets particles at 0, 2, 4, 6, 8
// and 10, six in all, because the end distance is included.
constexpr float PARTICLE_STEP = 2.0f;
constexpr float VIEW_PROBE_DISTANCE = 256.0f;
constexpr int VIEW_PROBE_COLOR = 111;
constexpr float VIEW_PROBE_LIFE = 0.3f;
constexpr int TRACE_STUDIO_BOXES = 2;

// The six faces of a box, four corner indices each. Corner bit 0 selects x, bit 1 y,
// bit 2 z; a set bit takes the minimum, a clear one the maximum.
const int PM_boxpnt[6][4] = {
	{0, 4, 6, 2}, {0, 1, 5, 4}, {0, 2, 3, 1}, {7, 5, 1, 3}, {7, 3, 2, 6}, {7, 6, 4, 5}};

// Fills all eight corners by the bit rule above; for example j = 5 (bits 0 and 2) gives (mins x,
// maxs y, mins z).
void BoxCorners(const vec3_t mins, const vec3_t maxs, vec3_t corners[8])
{
	for (int j = 0; j < 8; j++)
	{
		corners[j][0] = (j & 1) ? mins[0] : maxs[0];
		corners[j][1] = (j & 2) ? mins[1] : maxs[1];
		corners[j][2] = (j & 4) ? mins[2] : maxs[2];
	}
}

// Each face's corners go in as tl = face[1], bl = face[0], tr = face[2] and br = face[3], so the
// rectangle loop runs face[1], face[0], face[3], face[2]; every box edge belongs to two faces and
// is drawn twice.
void DrawFaces(vec3_t corners[8], int pcolor, float life)
{
	for (const auto &face : PM_boxpnt)
		PM_DrawRectangle(corners[face[1]], corners[face[0]], corners[face[2]], corners[face[3]], pcolor, life);
}

}  // namespace

// A zero-length line leaves diff at zero after normalizing, so the loop still emits one particle
// at start.
void PM_ParticleLine(const vec3_t start, const vec3_t end, int pcolor, float life, int vert)
{
	vec3_t diff;
	_VectorSubtract(end, start, diff);
	const float len = VectorNormalize(diff);

	for (float curdist = 0.0f; curdist <= len; curdist += PARTICLE_STEP)
	{
		vec3_t curpos;
		VectorMA(start, curdist, diff, curpos);
		pmove->PM_Particle(curpos, pcolor, life, 0, vert);
	}
}

void PM_DrawRectangle(const vec3_t tl, const vec3_t bl, const vec3_t tr, const vec3_t br, int pcolor, float life)
{
	PM_ParticleLine(tl, bl, pcolor, life, 0);
	PM_ParticleLine(bl, br, pcolor, life, 0);
	PM_ParticleLine(br, tr, pcolor, life, 0);
	PM_ParticleLine(tr, tl, pcolor, life, 0);
}

void PM_DrawBBox(const vec3_t mins, const vec3_t maxs, const vec3_t origin, int pcolor, float life)
{
	vec3_t corners[8];
	BoxCorners(mins, maxs, corners);
	for (auto &corner : corners)
		_VectorAdd(corner, origin, corner);
	DrawFaces(corners, pcolor, life);
}

void PM_DrawPhysEntBBox(int num, int pcolor, float life)
{
	// Index 0 is rejected, and the upper bound is the smaller of the live count and the array
	// size.
	if (num <= 0 || num >= pmove->numphysent || num >= MAX_PHYSENTS)
		return;

	physent_t *pe = &pmove->physents[num];
	vec3_t corners[8];
	if (pe->model != nullptr)
	{
		vec3_t modelmins, modelmaxs;
		pmove->PM_GetModelBounds(pe->model, modelmins, modelmaxs);
		BoxCorners(modelmins, modelmaxs, corners);

		// Unrotated entities skip this step; otherwise each model-space corner is rotated by
		// dotting it with the rows of AngleMatrix that AngleVectorsTranspose returns.
		if (pe->angles[0] != 0.0f || pe->angles[1] != 0.0f || pe->angles[2] != 0.0f)
		{
			vec3_t forward, right, up;
			AngleVectorsTranspose(pe->angles, forward, right, up);
			for (auto &corner : corners)
			{
				vec3_t tmp;
				_VectorCopy(corner, tmp);
				corner[0] = _DotProduct(forward, tmp);
				corner[1] = _DotProduct(right, tmp);
				corner[2] = _DotProduct(up, tmp);
			}
		}
	}
	else
	{
		BoxCorners(pe->mins, pe->maxs, corners);
	}

	for (auto &corner : corners)
		_VectorAdd(corner, pe->origin, corner);
	DrawFaces(corners, pcolor, life);
}

// Traces 256 units along the view direction from the player origin, not from the eye, and outlines
// what it hits; only entity numbers above zero are drawn, which PM_DrawPhysEntBBox also requires.
void PM_ViewEntity()
{
	vec3_t forward, end;
	AngleVectors(pmove->angles, forward, nullptr, nullptr);
	VectorMA(pmove->origin, VIEW_PROBE_DISTANCE, forward, end);

	const pmtrace_t trace = pmove->PM_PlayerTrace(pmove->origin, end, TRACE_STUDIO_BOXES, -1);
	if (trace.ent > 0)
		PM_DrawPhysEntBBox(trace.ent, VIEW_PROBE_COLOR, VIEW_PROBE_LIFE);
}

void PM_ShowClipBox() {}
