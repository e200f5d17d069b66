/*
 * StartView resets the box world and the player move, makes entity 1 the local player and sets the
 * field of view. BindViewClient runs it only when the partial binding succeeds. StillPlayerView
 * returns a fresh record that the tests change field by field.
 */
#include "tests/support/linked_view.h"

#include "cl_dll/hud.h"
#include "host/entities/entities.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "tests/support/linked_client.h"

namespace qorv_test {

void StartView() {
  host::World().Clear();
  host::ResetPlayerMove();
  host::Entities().SetLocalPlayer(1);
  gHUD.m_iFOV = 90;
}

host::BindResult BindViewClient() {
  const host::BindResult bound = BindLinkedClient(UpToHudInit());
  if (bound.Bound()) StartView();
  return bound;
}

ref_params_t StillPlayerView() {
  ref_params_t params{};
  params.time = 1.0f;
  params.frametime = 0.01f;
  params.maxclients = 1;
  params.viewentity = 1;
  // Whatever the record capacity is, the view is told it as the entity limit.
  params.max_entities = host::EntityRecords::kCapacity;
  params.viewsize = 120.0f;
  params.health = 100;
  params.onground = 1;
  params.viewheight[2] = 17.0f;
  params.viewport[2] = 640;
  params.viewport[3] = 480;
  // The record points into the live player-move state, so a change to the movevars there shows in
  // the next view.
  params.movevars = &host::PlayerMove().movevars;
  return params;
}

}  // namespace qorv_test
