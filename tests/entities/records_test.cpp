// The engine's entity records as the client reaches them through its engine table: any
// entity by number, the local player and the view model.
#include <gtest/gtest.h>

#include "engine/cdll_int.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"

namespace {

// Lookups succeed only for entity 0 and for records that Make has created, so this loop must run
// before Make(7), or 7 would answer.
TEST(EntityRecords, OnlyMadeEntitiesAndTheWorldAnswer)
{
	const cl_enginefunc_t table = host::MakeClientEngineTable();
	ASSERT_NE(table.GetEntityByIndex(0), nullptr) << "the world is entity 0";
	// The numbers cover a negative one, two never made, kCapacity (one past the last slot), and a
	// very large one that must not index out of the array.
	for (int number : {-1, 1, 7, host::EntityRecords::kCapacity, 1 << 30})
		EXPECT_EQ(table.GetEntityByIndex(number), nullptr) << number;

	// Make returns the record itself, so writing origin here must show through the pointer that
	// GetEntityByIndex hands back.
	host::Entities().Make(7).origin[2] = 5.0f;
	cl_entity_t *seven = table.GetEntityByIndex(7);
	ASSERT_NE(seven, nullptr);
	EXPECT_EQ(seven->index, 7);
	EXPECT_EQ(seven->curstate.number, 7);
	EXPECT_EQ(seven->origin[2], 5.0f);
	// Record n sits at Array() + n, so the engine table and the entity store share the same
	// storage.
	EXPECT_EQ(seven, host::Entities().Array() + 7) << "records lie in one array by number";
}

TEST(EntityRecords, TheLocalPlayerIsOneOfThem)
{
	const cl_enginefunc_t table = host::MakeClientEngineTable();
	EXPECT_EQ(table.GetLocalPlayer(), nullptr);
	// GetLocalPlayer answers the same record as GetEntityByIndex for the chosen number, not a
	// copy.
	host::Entities().SetLocalPlayer(2);
	EXPECT_EQ(table.GetLocalPlayer(), table.GetEntityByIndex(2));
	ASSERT_NE(table.GetLocalPlayer(), nullptr);
	// Setting -1 only clears the local-player choice; the record of entity 2 stays reachable by
	// number.
	host::Entities().SetLocalPlayer(-1);
	EXPECT_EQ(table.GetLocalPlayer(), nullptr);
	EXPECT_NE(table.GetEntityByIndex(2), nullptr) << "the entity stays";
}

TEST(EntityRecords, TheViewModelGetsItsModelBackBeforeEachFrame)
{
	const cl_enginefunc_t table = host::MakeClientEngineTable();
	// The view model record exists before any model is given, with a null model.
	cl_entity_t *view_model = table.GetViewModel();
	ASSERT_NE(view_model, nullptr);
	EXPECT_EQ(view_model->model, nullptr);
	const int knife = host::Engine().models.Add("models/v_knife.mdl");
	host::Entities().SetViewModelModel(knife);
	EXPECT_EQ(view_model->model, host::Engine().models.Get(knife));
	EXPECT_EQ(view_model->curstate.modelindex, knife);
	view_model->model = nullptr;  // the client hides the weapon for one frame
	// Restore puts back the model last set by SetViewModelModel, after the client has nulled it
	// for a frame.
	host::Entities().RestoreViewModelModel();
	EXPECT_EQ(view_model->model, host::Engine().models.Get(knife));
}

}  // namespace
