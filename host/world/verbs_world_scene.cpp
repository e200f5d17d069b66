// Scenario verbs of the drawn world: its textures, building it, the scene's entities,
// lights, light styles and view, and the movement variables the renderer reads.
#include <cmath>
#include <cstring>
#include <string>

#include "host/core/engine.h"
#include "host/efx/efx_engine.h"
#include "host/events/event_traces.h"
#include "host/entities/entities.h"
#include "host/entities/entity_fields.h"
#include "host/gl/gl_engine.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "host/pmove/pmove_fields.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/verbs.h"
#include "host/ref/renderer.h"
#include "host/world/room_grid.h"
#include "host/world/world_scene.h"

namespace host::scenario {

namespace {

using world::Scene;

// Any value outside 0 to 255 is rejected; this is used for colour channels and fog density alike.
int Byte(const Args &args, size_t i) {
  const long long value = args.Integer(i);
  if (value < 0 || value > 255) throw BadInput{"colour channels are 0 to 255"};
  return static_cast<int>(value);
}

void WorldTexture(Run &run, const Args &args) {
  args.ExpectAtLeast(6);
  world::TextureDef def;
  def.name = args.Text(0);
  if (def.name.empty() || def.name.size() > 15) throw BadInput{"a texture name has 1 to 15 characters"};
  const long long width = args.Integer(1), height = args.Integer(2);
  if (width < 1 || width > 1024 || height < 1 || height > 1024) throw BadInput{"a texture is 1 to 1024 texels a side"};
  def.width = static_cast<int>(width);
  def.height = static_cast<int>(height);
  def.r = static_cast<uint8_t>(Byte(args, 3));
  def.g = static_cast<uint8_t>(Byte(args, 4));
  def.b = static_cast<uint8_t>(Byte(args, 5));
  // The optional keys may come in any order, and each consumes its own values; for example, "fog
  // 10 20 30 40" takes five tokens. An unknown key, or one short of values, ends in BadUsage.
  for (size_t i = 6; i < args.Size();) {
    if (args.Word(i) == "flags" && i + 1 < args.Size()) {
      def.flags = static_cast<int>(args.Integer(i + 1));
      i += 2;
    } else if (args.Word(i) == "fog" && i + 4 < args.Size()) {
      for (size_t c = 0; c < 4; ++c) def.fog[c] = static_cast<uint8_t>(Byte(args, i + 1 + c));
      i += 5;
    } else if ((args.Word(i) == "fullbright" || args.Word(i) == "detail") && i + 3 < args.Size()) {
      // fullbright and detail share one parser; the word picks which flag and which RGB array it
      // fills.
      const bool fullbright = args.Word(i) == "fullbright";
      (fullbright ? def.fullbright : def.detail) = true;
      uint8_t *rgb = fullbright ? def.fullbright_rgb : def.detail_rgb;
      for (size_t c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(Byte(args, i + 1 + c));
      i += 4;
    } else {
      args.BadUsage();
    }
  }
  // Redefining a known name replaces it in place, keeping its position in the list; a new name is
  // appended.
  for (world::TextureDef &known : world::Textures()) {
    if (known.name == def.name) {
      known = def;
      return;
    }
  }
  world::Textures().push_back(def);
}
const VerbRegistrar kWorldTexture("world texture",
                                  "world texture NAME WIDTH HEIGHT R G B [flags SURFACE_FLAGS] [fog R G B DENSITY] "
                                  "[fullbright R G B] [detail R G B]",
                                  WorldTexture);

void WorldBuild(Run &run, const Args &args) {
  world::BuildOptions options;
  int features = 0;
  // Words may come in any order. "grid" rebuilds the box world as soon as it is parsed, while the
  // options only take effect at the build after the loop. A repeated grid clears the world again,
  // so the last one wins.
  for (size_t i = 0; i < args.Size(); ++i) {
    const std::string word = args.Word(i);
    if (word == "large") {
      options.large = true;
    } else if (word == "nolight") {
      options.light = false;
    } else if (word == "bsp2") {
      options.bsp2 = true;
    } else if (word == "features" && i + 1 < args.Size()) {
      features = static_cast<int>(args.Integer(++i));
    } else if (word == "grid" && i + 1 < args.Size()) {
      const long long rooms = args.Integer(++i);
      if (rooms < 1 || rooms > 100) throw BadInput{"a grid has 1 to 100 rooms a side"};
      world::MakeRoomGrid(World(), static_cast<int>(rooms));
    } else {
      args.BadUsage();
    }
  }
  const std::string error = world::BuildWorld(options, features);
  if (!error.empty()) throw BadInput{"world build: " + error};
  // The report runs only after a build that returned no error.
  const model_t *model = Scene().bsp.WorldModel();
  run.Say("world: " + std::to_string(model->nummodelsurfaces) + " faces, " + std::to_string(model->numleafs) +
          " leaves, " + std::to_string(model->numnodes) + " nodes, " +
          std::to_string(Scene().bsp.EntityModels().size()) + " brush entities");
}
const VerbRegistrar kWorldBuild("world build", "world build [large] [nolight] [bsp2] [features BITS] [grid ROOMS]",
                                WorldBuild);

// "kind 3" makes the entity a custom beam: its model is a sprite of the client's list.
bool IsBeamEntity(const Args &args) {
  // Only the KEY VALUE pairs after the number and model are scanned. The first "kind" found
  // decides, and any value but 3 is rejected.
  for (size_t i = 2; i + 1 < args.Size(); i += 2) {
    if (args.Word(i) == "kind") {
      if (args.Integer(i + 1) != 3) throw BadInput{"kind 3 (a beam) is the one entity kind to name"};
      return true;
    }
  }
  return false;
}

void WorldEntity(Run &run, const Args &args) {
  args.ExpectAtLeast(2);
  const long long number = args.Integer(0);
  if (number < 1 || number >= EntityRecords::kCapacity) throw BadInput{"scene entities are 1 to 1023"};
  const std::string path = args.Text(1);
  // After the number and the model, the remaining tokens must pair up.
  if ((args.Size() - 2) % 2 != 0) throw BadInput{"keys come in KEY VALUE pairs"};
  const bool beam = IsBeamEntity(args);
  // A sprite is the engine's sprite model of the file, as beams take theirs.
  const bool sprite = beam || (path.size() > 4 && path.compare(path.size() - 4, 4, ".spr") == 0);
  // Sprites are looked up in the client's sprite list and other models in the engine's table; in
  // both, index 0 means not found.
  const int index = sprite ? efx::ClientSpriteIndex(path) : Engine().models.Find(path);
  if (index == 0) throw BadInput{"no model \"" + path + "\" in the model table"};
  cl_entity_t &record = Entities().Make(static_cast<int>(number));
  record.model = Engine().models.Get(index);
  record.curstate.modelindex = index;
  // The beam set is kept in step, so declaring an entity again without kind 3 takes it off the
  // beam list.
  if (beam)
    Scene().beam_entities.insert(static_cast<int>(number));
  else
    Scene().beam_entities.erase(static_cast<int>(number));
  for (size_t i = 2; i < args.Size(); i += 2) {
    const std::string name = args.Word(i);
    // kind was already handled by IsBeamEntity and is not an entity field.
    if (name == "kind") continue;
    const RecordField *field = EntityFields().Find(name);
    if (field == nullptr) throw BadInput{"no entity field " + name};
    WriteField(*field, &record, args, i + 1);
    // The engine draws a standing entity where its state puts it: the interpolated
    // `origin` and `angles` equal `curstate`'s, which a client's studio renderer reads.
    // A `curstate.` field later on the line still wins.
    if (name == "origin") std::memcpy(record.curstate.origin, record.origin, sizeof(record.origin));
    if (name == "angles") std::memcpy(record.curstate.angles, record.angles, sizeof(record.angles));
  }
  Scene().entities.insert(static_cast<int>(number));
}
const VerbRegistrar kWorldEntity("world entity", "world entity N MODEL [kind 3] [FIELD VALUE...]", WorldEntity);

// A light of the scene: N X Y Z RADIUS R G B and the optional keys, N below `count`.
dlight_t &ParseLight(const Args &args, dlight_t *lights, long long count, const char *what) {
  // A fresh zeroed light is built each time, so declaring a slot again resets every key it leaves
  // out. The light is copied into lights[index], and a reference to that slot is returned.
  args.ExpectAtLeast(8);
  const long long index = args.Integer(0);
  if (index < 0 || index >= count) throw BadInput{std::string(what) + " are 0 to " + std::to_string(count - 1)};
  dlight_t light{};
  for (int k = 0; k < 3; ++k) light.origin[k] = static_cast<float>(args.Float(1 + k));
  light.radius = static_cast<float>(args.Float(4));
  light.color.r = static_cast<byte>(Byte(args, 5));
  light.color.g = static_cast<byte>(Byte(args, 6));
  light.color.b = static_cast<byte>(Byte(args, 7));
  light.die = 1e9f;  // lives until told otherwise
  for (size_t i = 8; i < args.Size(); i += 2) {
    if (i + 1 >= args.Size()) throw BadInput{"keys come in KEY VALUE pairs"};
    const std::string key = args.Word(i);
    // Every value is read as a float; key is truncated to an int, and dark is true for any
    // non-zero value.
    const float value = static_cast<float>(args.Float(i + 1));
    if (key == "die") {
      light.die = value;
    } else if (key == "minlight") {
      light.minlight = value;
    } else if (key == "decay") {
      light.decay = value;
    } else if (key == "key") {
      light.key = static_cast<int>(value);
    } else if (key == "dark") {
      light.dark = value != 0.0f;
    } else {
      throw BadInput{"unknown key \"" + key + "\" (die, minlight, decay, key, dark)"};
    }
  }
  return lights[index] = light;
}

// Dynamic lights are bounded by MAX_DLIGHTS.
void WorldLight(Run &run, const Args &args) { ParseLight(args, Scene().dlights, MAX_DLIGHTS, "dynamic lights"); }
const VerbRegistrar kWorldLight("world light",
                                "world light N X Y Z RADIUS R G B [die T] [minlight M] [decay D] [key K] [dark 0|1]",
                                WorldLight);

// Entity lights go to a separate array of 128 slots.
void WorldElight(Run &run, const Args &args) { ParseLight(args, Scene().elights, 128, "entity lights"); }
const VerbRegistrar kWorldElight("world elight",
                                 "world elight N X Y Z RADIUS R G B [die T] [minlight M] [decay D] [key K] [dark 0|1]",
                                 WorldElight);

void WorldStyle(Run &run, const Args &args) {
  args.ExpectBetween(2, 3);
  const bool lerp = args.Size() == 3;
  // A third argument is allowed only if it is the literal word "lerp".
  if (lerp && args.Word(2) != "lerp") args.BadUsage();
  const std::string error = world::SetLightStyle(static_cast<int>(args.Integer(0)), args.Text(1), lerp);
  if (!error.empty()) throw BadInput{error};
}
const VerbRegistrar kWorldStyle("world style", "world style N \"PATTERN\" [lerp]", WorldStyle);

void WorldView(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  ref_viewpass_t &view = Scene().view;
  // "client": the client's view of each timed frame, placed by its V_CalcRefdef.
  const bool client = args.At(0).kind == Token::Kind::Word && args.At(0).text == "client";
  Scene().client_view = client;
  // In client mode there are no position numbers, so the keys start at argument 1 instead of 6.
  const size_t first_key = client ? 1 : 6;
  if (!client) {
    args.ExpectAtLeast(6);
    for (int k = 0; k < 3; ++k) {
      view.vieworigin[k] = static_cast<float>(args.Float(k));
      view.viewangles[k] = static_cast<float>(args.Float(3 + k));
    }
  }
  // The flags are reset on each call, so an earlier view's flags never carry over.
  view.flags = VIEWPASS_DRAW_WORLD;  // each view says its own flags, the world unless told
  float fov = 90.0f;
  for (size_t i = first_key; i < args.Size(); i += 2) {
    if (i + 1 >= args.Size()) throw BadInput{"keys come in KEY VALUE pairs"};
    const std::string key = args.Word(i);
    if (key == "fov") {
      fov = static_cast<float>(args.Float(i + 1));
      // The negated test also rejects NaN.
      if (!(fov > 0.0f && fov < 180.0f)) throw BadInput{"fov is above 0 and below 180 degrees"};
    } else if (key == "flags") {
      view.flags = static_cast<int>(args.Integer(i + 1));
    } else {
      throw BadInput{"unknown key \"" + key + "\" (fov, flags)"};
    }
  }
  // The vertical field follows the window's shape.
  const double w = WindowWidth(), h = WindowHeight();
  view.fov_x = fov;
  // For example, fov 90 in a 640 x 480 window gives tan 45° = 1, times 0.75, for a vertical field
  // of about 73.7°.
  view.fov_y = static_cast<float>(2.0 * std::atan(std::tan(fov * M_PI / 360.0) * h / w) * 180.0 / M_PI);
}
const VerbRegistrar kWorldView("world view",
                               "world view X Y Z PITCH YAW ROLL | client [fov DEGREES] [flags VIEWPASS_BITS]",
                               WorldView);

void WorldSky(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  world::WorldScene &scene = Scene();
  const std::string kind = args.Word(0);
  size_t colours = 0;
  if (kind == "none") {
    args.ExpectCount(1);
    scene.sky = world::WorldScene::Sky::kNone;
  } else if (kind == "box") {
    // A box takes 1 + 6 * 3 = 19 tokens, and clouds take 1 + 2 * 3 = 7.
    args.ExpectCount(19);
    scene.sky = world::WorldScene::Sky::kBox;
    colours = 6;
  } else if (kind == "clouds") {
    args.ExpectCount(7);
    scene.sky = world::WorldScene::Sky::kClouds;
    colours = 2;
  } else {
    args.BadUsage();
  }
  for (size_t i = 0; i < colours; ++i) {
    // Colour i, channel c is argument 1 + 3i + c; for example, the second colour's blue is
    // argument 6.
    for (size_t c = 0; c < 3; ++c) scene.sky_colours[i][c] = static_cast<uint8_t>(Byte(args, 1 + i * 3 + c));
  }
  world::ApplySky();
}
const VerbRegistrar kWorldSky("world sky", "world sky none | box (R G B) x 6 | clouds R G B R G B", WorldSky);

// The overview's and the world record's numbers by name; the origin takes three.
float *OverviewNumber(ref_overview_t &o, const std::string &name) {
  // origin and rotated are not in this table; WorldStateParm handles them before it is consulted.
  const std::pair<const char *, float *> numbers[] = {
      {"xLeft", &o.xLeft}, {"xRight", &o.xRight}, {"yTop", &o.yTop},     {"yBottom", &o.yBottom},
      {"zFar", &o.zFar},   {"zNear", &o.zNear},   {"flZoom", &o.flZoom},
  };
  for (const auto &[key, value] : numbers)
    if (name == key) return value;
  return nullptr;
}

// The engine's state besides the movement variables: the connection state, the
// developer's overview switch, the overview's parameters and the world record.
bool WorldStateParm(const Args &args) {
  // Names it does not know return false, so WorldParm falls through to the movement variables.
  const std::string name = args.Word(0);
  world::WorldScene &scene = Scene();
  if (name == "connstate") {
    args.ExpectCount(2);
    gl::SetConnectionState(static_cast<int>(args.Integer(1)));
  } else if (name == "vistrace") {
    // The fraction every visibility trace answers, or "trace" for the box world's.
    args.ExpectCount(2);
    // The word "trace" clears the fixed fraction; otherwise the number given is stored.
    if (args.At(1).kind == Token::Kind::Word && args.At(1).text == "trace") {
      event_traces::SetVisTraceFraction(std::nullopt);
    } else {
      const double fraction = args.Float(1);
      if (!(fraction >= 0.0 && fraction <= 1.0)) throw BadInput{"a trace fraction is 0 to 1"};
      event_traces::SetVisTraceFraction(static_cast<float>(fraction));
    }
  } else if (name == "dev_overview") {
    args.ExpectCount(2);
    scene.dev_overview = static_cast<int>(args.Integer(1));
  } else if (name == "overview.origin") {
    args.ExpectCount(4);
    for (int i = 0; i < 3; ++i) scene.overview.origin[i] = static_cast<float>(args.Float(1 + i));
  } else if (name == "overview.rotated") {
    args.ExpectCount(2);
    scene.overview.rotated = args.Integer(1) != 0;
  } else if (name.rfind("overview.", 0) == 0) {
    // The name after the nine-character "overview." prefix is checked before the argument count.
    float *value = OverviewNumber(scene.overview, name.substr(9));
    if (value == nullptr) throw BadInput{"no overview parameter " + name.substr(9)};
    args.ExpectCount(2);
    *value = static_cast<float>(args.Float(1));
  } else if (name == "world.flags") {
    args.ExpectCount(2);
    scene.world.flags = static_cast<int>(args.Integer(1));
  } else if (name == "world.litwater_scale") {
    args.ExpectCount(2);
    scene.world.litwater_scale = static_cast<float>(args.Float(1));
  } else if (name == "world.litwater_minlight") {
    args.ExpectCount(2);
    scene.world.litwater_minlight = static_cast<int>(args.Integer(1));
  } else {
    return false;
  }
  return true;
}

void WorldParm(Run &run, const Args &args) {
  args.ExpectAtLeast(2);
  if (WorldStateParm(args)) return;
  // A movement variable takes exactly a name and a value, and NAME is looked up as
  // "movevars.NAME".
  args.ExpectCount(2);
  const RecordField *field = MovevarsFields().Find("movevars." + args.Word(0));
  if (field == nullptr) throw BadInput{"no movement variable or engine state " + args.Word(0)};
  WriteField(*field, &PlayerMove().movevars, args, 1);
}
const VerbRegistrar kWorldParm("world parm",
                               "world parm NAME VALUE (a movement variable, connstate, dev_overview, "
                               "overview.FIELD, world.flags, world.litwater_scale, world.litwater_minlight, vistrace)",
                               WorldParm);

}  // namespace

}  // namespace host::scenario
