// THE box world of the stand-in engine: the level every movement, trace and contents
// question is answered from. It holds convex brushes (boxes, and ramps whose top is one
// plane rising toward one side), each with one texture name, grouped into physics
// entities (entity 0 is the world itself; a brush entity or another player has its own
// entity number); liquid volumes with their contents values; and ladders.
//
// Collision rules, the same for every question:
// - a box moving with the origin (a hull) collides with a brush when it would overlap
//   its inside; boxes that only touch do not collide;
// - a hull trace stops 1/32 unit off the surface it hits, measured along the surface's
//   normal, and never behind its start; a point trace (a hull of zero size) stops on it;
// - a trace that starts overlapping a brush is startsolid with fraction 0; it is also
//   allsolid when it never leaves solid.
// Point contents count the faces as inside.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/player_move.h"

namespace host {

using Vec3 = std::array<float, 3>;

// Solid types of a physics entity.
constexpr int kSolidSlideBox = 3;
constexpr int kSolidBrush = 4;

// The side toward which a ramp's top rises, from the box's bottom on the opposite side
// to its top.
enum class Rise { None, PlusX, MinusX, PlusY, MinusY };

// How the drawn world lights a brush's faces: one sample value, or a second one where the
// coordinate along split_axis is at least split_at; under one light style, one sample
// every sample_size units.
struct BrushLight {
  int value = 128;
  int value2 = -1;  // -1: one value throughout
  int split_axis = 0;
  float split_at = 0.0f;
  int style = 0;
  int sample_size = 16;
};

struct Brush {
  Vec3 mins{}, maxs{};
  Rise rise = Rise::None;
  std::string texture;
  BrushLight light;
};

// One physics entity: entry 0 of the world's list is the world.
struct WorldEntity {
  int number = 0;            // the entity number (the physics entity's info)
  int player = 0;            // non-zero for another player
  model_t *model = nullptr;  // the brush model of a numbered brush entity
  Vec3 origin{};             // a player's centre; 0 for brushes, which are placed absolutely
  Vec3 mins{}, maxs{};       // the entity's bounds around its origin
  std::vector<size_t> brushes;
  // What the event interface reads of it: the solid type is 4 (a brush) for brushes and
  // 3 (a sliding box) for players.
  int solid = kSolidBrush;
  int movetype = 0;
  int rendermode = 0;
  int classnumber = 0;
};

// Keys of an entity given with one of its brushes; unset ones keep their value.
struct EntityKeys {
  std::optional<int> solid, movetype, rendermode, classnumber;
};

struct Liquid {
  Vec3 mins{}, maxs{};
  int contents = CONT_WATER;  // -3 .. -14; -9 .. -14 are currents
};

struct Ladder {
  Vec3 mins{}, maxs{};
  model_t *model = nullptr;  // a brush model of the engine's model table, with these bounds
};

// The box that moves with an origin; a point when both corners are the origin.
struct HullBox {
  Vec3 mins{}, maxs{};
};

class BoxWorld {
 public:
  BoxWorld();

  void Clear();

  // Adds a brush to the entity numbered `number` (0: the world), which is made on first
  // use. A player entity is one box. An empty answer on success, else why not.
  std::string AddBrush(const Brush &brush, int number, int player, const EntityKeys &keys = {});
  std::string AddLiquid(const Vec3 &mins, const Vec3 &maxs, int contents);
  std::string AddLadder(const Vec3 &mins, const Vec3 &maxs);

  const std::vector<WorldEntity> &Entities() const { return entities_; }
  const std::vector<Brush> &Brushes() const { return brushes_; }
  const std::vector<Liquid> &Liquids() const { return liquids_; }
  const std::vector<Ladder> &Ladders() const { return ladders_; }
  // Counts changes, so that whoever mirrors the world knows when to refresh.
  unsigned Generation() const { return generation_; }

  // Sweeps the hull from start to end against every entity but `ignore` (an index into
  // Entities(), -1 for none) and those the trace flags pass through (PM_WORLD_ONLY,
  // PM_STUDIO_IGNORE: the players, PM_GLASS_IGNORE: entities with a render mode;
  // PM_STUDIO_BOX answers as 0, there being no studio models). `ent` of the answer is the
  // entity index hit, -1 for none.
  pmtrace_t Trace(const float *start, const float *end, const HullBox &hull, int ignore, int traceflags = 0) const;
  // The index of the first entity the hull at pos overlaps, else -1; fills trace (when
  // not null) as a trace that starts and stays there.
  int Overlapping(const float *pos, const HullBox &hull, pmtrace_t *trace) const;
  // The contents of the world volume holding the point: CONT_SOLID in a brush of the
  // world, else the first liquid's (a current answers CONT_WATER and gives its own value
  // through truecontents), else CONT_EMPTY. truecontents may be null.
  int PointContents(const float *point, int *truecontents) const;
  // The texture of the first brush of entity index `entity` that the line from start to
  // end hits, or null.
  const char *TextureHit(int entity, const float *start, const float *end) const;
  // A line traced against the brush model alone (a ladder's box or a brush entity's
  // brushes), moved by origin. Fraction 1 when the model is not the world's.
  pmtrace_t TraceModel(const model_t *model, const float *origin, const float *start, const float *end) const;
  // The ladder whose brush model this is, or null.
  const Ladder *FindLadder(const model_t *model) const;

 private:
  struct Plane {
    double normal[3];
    double dist;  // inside: normal . p <= dist
  };
  struct Solid {
    std::array<Plane, 7> planes;
    int count = 0;
    Vec3 mins{}, maxs{};
  };
  // The outcome of one segment against one solid.
  struct Sweep {
    bool starts_inside = false;
    bool hits = false;
    double enter = 0.0, leave = 1.0;  // the part of the segment inside the solid
    const Plane *plane = nullptr;     // the plane entered through
    double start_distance = 0.0, end_distance = 0.0;
  };

  static Solid SolidOf(const Brush &brush);
  static Sweep SweepSolid(const Solid &solid, const double *start, const double *end, const HullBox &hull);
  static bool Inside(const Solid &solid, const double *point, const HullBox &hull, bool faces_count);
  static bool Reaches(const Solid &solid, const double *start, const double *end, const HullBox &hull);
  // Whether a segment that starts in solid never leaves it (rare: only then is this asked).
  bool StaysInSolid(const double *start, const double *end, const HullBox &hull, int ignore, int traceflags) const;
  bool PassesThrough(size_t index, int ignore, int traceflags) const;
  WorldEntity *EntityNumbered(int number);
  model_t *NextBrushModel();

  std::vector<WorldEntity> entities_;
  std::vector<Brush> brushes_;
  std::vector<Solid> solids_;  // one per brush
  std::vector<Liquid> liquids_;
  std::vector<Ladder> ladders_;
  std::vector<Solid> ladder_solids_;
  int brush_models_ = 0;  // "*1", "*2", ... handed out since the last Clear
  unsigned generation_ = 0;
};

// The one world of the stand-in engine.
BoxWorld &World();

}  // namespace host
