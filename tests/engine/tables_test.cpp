// The engine headers seen from C++ and from C must describe the same tables, and
// calls through them must cross the language boundary intact: the engine is C,
// the libraries are C++. The layouts themselves are checked at compile time in
// each header; these tests cover what a header cannot check on its own.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/local_state.h"
#include "engine/menu_exports.h"
#include "engine/mobility_api.h"
#include "engine/player_move.h"
#include "engine/ref_api.h"
#include "engine/render_api.h"
#include "engine/server_engine.h"
#include "engine/sprite.h"
#include "engine/studio_api.h"
#include "engine/usercmd.h"
#include "tests/engine/c_side.h"
#include "tests/engine/layout_list.h"

// The renderers and the client copy the tables whole.
static_assert(std::is_trivially_copyable_v<ref_interface_t> && std::is_standard_layout_v<ref_interface_t>);
static_assert(std::is_trivially_copyable_v<ref_api_t> && std::is_standard_layout_v<ref_api_t>);
static_assert(std::is_trivially_copyable_v<cl_enginefunc_t> && std::is_standard_layout_v<cl_enginefunc_t>);
static_assert(std::is_trivially_copyable_v<render_api_t> && std::is_standard_layout_v<render_api_t>);
static_assert(std::is_trivially_copyable_v<mobile_engfuncs_t> && std::is_standard_layout_v<mobile_engfuncs_t>);
static_assert(std::is_trivially_copyable_v<engine_studio_api_t> && std::is_standard_layout_v<engine_studio_api_t>);

namespace {

struct Layout
{
	std::string name;
	size_t value;
};

#define CPP_SIZE(type) {"sizeof(" #type ")", sizeof(type)},
#define CPP_OFFSET(type, member) {"offsetof(" #type ", " #member ")", offsetof(type, member)},

TEST(EngineHeaders, CAndCppAgreeOnEveryListedLayout)
{
	const std::vector<Layout> cpp = {ENGINE_LAYOUT_LIST(CPP_SIZE, CPP_OFFSET)};
	size_t count = 0;
	const engine_layout_entry_t *c = EngineC_Layouts(&count);
	ASSERT_EQ(count, cpp.size());
	for (size_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(c[i].name, cpp[i].name);
		EXPECT_EQ(c[i].value, cpp[i].value) << cpp[i].name << ": C sees " << c[i].value << ", C++ sees " << cpp[i].value;
	}
}

TEST(EngineHeaders, RecordsAndFloatsReturnedByValueFromCArriveWhole)
{
	ref_interface_t funcs;
	render_api_t render;
	std::memset(&funcs, 0, sizeof(funcs));
	std::memset(&render, 0, sizeof(render));
	EngineC_FillRenderer(&funcs, &render);

	const vec3_t point = {10.0f, 20.0f, 30.0f};
	const colorVec c = funcs.R_LightPoint(point);
	EXPECT_EQ(c.r, 10u);
	EXPECT_EQ(c.g, 20u);
	EXPECT_EQ(c.b, 30u);
	EXPECT_EQ(c.a, 0xA5A5A5A5u);

	EXPECT_FLOAT_EQ(funcs.R_StudioEstimateFrame(nullptr, nullptr, 2.5), 1.25f);

	vec3_t screen = {0, 0, 0};
	EXPECT_EQ(funcs.WorldToScreen(point, screen), 1);
	EXPECT_FLOAT_EQ(screen[0], 11.0f);
	EXPECT_FLOAT_EQ(screen[1], 22.0f);
	EXPECT_FLOAT_EQ(screen[2], 33.0f);

	const float start[3] = {1, 2, 3};
	const float end[3] = {5, 8, 13};
	float spot[3];
	const colorVec v = render.LightVec(start, end, spot, nullptr);
	EXPECT_EQ(v.r, 4u);
	EXPECT_EQ(v.g, 6u);
	EXPECT_EQ(v.b, 10u);
	EXPECT_EQ(v.a, 1u);
}

TEST(EngineHeaders, PointerSizedParameterAnswersKeepTheirSign)
{
	ref_interface_t funcs;
	render_api_t render;
	EngineC_FillRenderer(&funcs, &render);
	EXPECT_EQ(funcs.RefGetParm(PARM_GL_CONTEXT_TYPE, 99), CONTEXT_TYPE_SOFTWARE);
	EXPECT_EQ(funcs.RefGetParm(PARM_TEX_LIGHTMAP, -2), static_cast<intptr_t>(-1993));
}

// The C++ side plays the engine here: C code calls it through ref_api_t.
ref_graphic_apis_t g_videoType = REF_D3D;
std::string g_printed;

qboolean Cpp_InitVideo(ref_graphic_apis_t type)
{
	g_videoType = type;
	return type == REF_SOFTWARE;
}

void Cpp_Printf(const char *fmt, ...)
{
	char buffer[128];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(buffer, sizeof(buffer), fmt, args);
	va_end(args);
	g_printed = buffer;
}

double Cpp_Time() { return 86400.000123; }

float Cpp_RandomFloat(float lo, float hi) { return lo + (hi - lo) * 0.25f; }

TEST(EngineHeaders, CCallsReachTheEngineWithTheirArguments)
{
	ref_api_t engfuncs;
	std::memset(&engfuncs, 0, sizeof(engfuncs));
	engfuncs.R_Init_Video = Cpp_InitVideo;
	engfuncs.Con_Printf = Cpp_Printf;
	engfuncs.pfnTime = Cpp_Time;
	engfuncs.COM_RandomFloat = Cpp_RandomFloat;

	EXPECT_EQ(EngineC_InitVideo(&engfuncs, REF_SOFTWARE), 1);
	EXPECT_EQ(g_videoType, REF_SOFTWARE);
	EXPECT_EQ(EngineC_InitVideo(&engfuncs, REF_GL), 0);
	EXPECT_EQ(g_videoType, REF_GL);

	EngineC_Print(&engfuncs);
	EXPECT_EQ(g_printed, "7 seven 7.25 x");

	// A double keeps the precision that a float would lose at this magnitude.
	EXPECT_DOUBLE_EQ(EngineC_Time(&engfuncs), 86400.000123);
	EXPECT_FLOAT_EQ(EngineC_RandomFloat(&engfuncs, -4.0f, 4.0f), -2.0f);
}

}  // namespace
