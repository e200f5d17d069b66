// The client library linked into the test program and bound up to HUD_Init, with a view
// record filled as the engine fills it for a still player in single player
// (tests/support/linked_view.h, which the view's benchmark shares).
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/view/view.h"
#include "engine/cl_entity.h"
#include "engine/ref_params.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "tests/support/linked_client_test.h"
#include "tests/support/linked_view.h"

class ViewTest : public qorv_test::LinkedClientTest
{
protected:
	void SetUp() override
	{
		BindWith(qorv_test::UpToHudInit());
		qorv_test::StartView();
		params = qorv_test::StillPlayerView();
	}

	static void Cvar(const char *name, const char *value) { host::Engine().cvars.Set(name, value); }

	// One view of the frame, then the next frame's clock.
	void View()
	{
		V_CalcRefdef(&params);
		params.time += params.frametime;
	}

	static cl_entity_t &ViewModel() { return host::Entities().ViewModel(); }

	static void Set(float *v, std::initializer_list<float> values)
	{
		int i = 0;
		for (float value : values)
			v[i++] = value;
	}

	ref_params_t params{};
};

// A vector within tolerance of (x, y, z), axis by axis.
inline ::testing::AssertionResult Near(const float *v, float x, float y, float z, float tolerance = 1e-4f)
{
	const float want[3] = {x, y, z};
	for (int i = 0; i < 3; ++i)
	{
		if (!(std::fabs(v[i] - want[i]) <= tolerance))
		{
			return ::testing::AssertionFailure() << "(" << v[0] << ", " << v[1] << ", " << v[2] << ") is not (" << x
												 << ", " << y << ", " << z << ")";
		}
	}
	return ::testing::AssertionSuccess();
}
