/*
 * Models a collision world made of axis-aligned boxes and ramps for player movement. SolidOf turns
 * each brush into a convex set of planes. Traces sweep a point or a hull box against those solids
 * by moving every plane outward by the hull's reach (Support), so a box trace becomes a trace of
 * the origin alone. Entities hold brush indices into the parallel brushes_ and solids_ vectors,
 * with entity 0 as the world, while liquids and ladders are kept apart. Clear and each successful
 * Add bump generation_, and World returns the one shared instance.
 */
#include "host/pmove/box_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/core/engine.h"

namespace host {

namespace {

// How far a hull trace stops off the surface it hits.
constexpr double kSurfaceGap = 1.0 / 32.0;

// A hull whose corners are equal is a point, and Trace then reports the exact entry fraction
// without the surface gap.
bool IsPoint(const HullBox &hull) { return hull.mins == hull.maxs; }

// How far the box that moves with an origin reaches out along a direction: a brush's
// plane moves out by this much, so that the origin alone can be traced against it.
double Support(const double *normal, const HullBox &hull) {
  double reach = 0.0;
  // For each axis this picks the box corner furthest against the normal. For normal (1,0,0) and
  // mins.x -16 the reach is 16, so a brush face at x 100 is met when the origin reaches x 116.
  for (int i = 0; i < 3; ++i) reach += normal[i] * (normal[i] > 0 ? -hull.mins[i] : -hull.maxs[i]);
  return reach;
}

double Dot(const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void ToDouble(const float *in, double *out) {
  for (int i = 0; i < 3; ++i) out[i] = in[i];
}

pmtrace_t NothingHit(const float *end) {
  pmtrace_t trace{};
  trace.fraction = 1.0f;
  for (int i = 0; i < 3; ++i) trace.endpos[i] = end[i];
  trace.ent = -1;
  return trace;
}

// Whether the parts of a segment inside solids, [t0, t1] each, cover all of it.
bool Covers(std::vector<std::pair<double, double>> parts) {
  std::sort(parts.begin(), parts.end());
  double reached = 0.0;
  for (const auto &[from, to] : parts) {
    if (from > reached) break;
    reached = std::max(reached, to);
  }
  return reached >= 1.0;
}

}  // namespace

BoxWorld::BoxWorld() { Clear(); }

void BoxWorld::Clear() {
  // Entity 0, the world, always stays, so PassesThrough and PointContents can index it.
  entities_.assign(1, WorldEntity{});
  brushes_.clear();
  solids_.clear();
  liquids_.clear();
  ladders_.clear();
  ladder_solids_.clear();
  // Restarting the counter restarts the "*N" names, but models already added to the engine are not
  // removed here.
  brush_models_ = 0;
  ++generation_;
}

BoxWorld::Solid BoxWorld::SolidOf(const Brush &brush) {
  Solid solid;
  solid.mins = brush.mins;
  solid.maxs = brush.maxs;
  auto add = [&solid](double x, double y, double z, double dist) {
    const double length = std::sqrt(x * x + y * y + z * z);
    // Normalising each plane makes distances measured against it true lengths.
    solid.planes[solid.count++] = Plane{{x / length, y / length, z / length}, dist / length};
  };
  for (int axis = 0; axis < 3; ++axis) {
    double n[3] = {0, 0, 0};
    n[axis] = 1;
    add(n[0], n[1], n[2], brush.maxs[axis]);
    // The min face's normal is negated, so a point is inside when normal·p ≤ dist holds on every
    // plane.
    add(-n[0], -n[1], -n[2], -static_cast<double>(brush.mins[axis]));
  }
  // A ramp's top runs from the bottom edge of the low side to the top edge of the high one.
  const double rise = static_cast<double>(brush.maxs[2]) - brush.mins[2];
  const double run_x = static_cast<double>(brush.maxs[0]) - brush.mins[0];
  const double run_y = static_cast<double>(brush.maxs[1]) - brush.mins[1];
  // This adds the sloped top. For Rise::PlusX on a box with x 0..64 and z 0..32 the plane keeps z
  // ≤ 32·x/64, so the top is at z 16 over x 32 and reaches full height only at x 64.
  auto slope = [&](double nx, double ny, double px, double py) {
    add(nx, ny, nx != 0 ? run_x : run_y, nx * px + ny * py + (nx != 0 ? run_x : run_y) * brush.mins[2]);
  };
  switch (brush.rise) {
    case Rise::None: break;
    case Rise::PlusX: slope(-rise, 0, brush.mins[0], 0); break;
    case Rise::MinusX: slope(rise, 0, brush.maxs[0], 0); break;
    case Rise::PlusY: slope(0, -rise, 0, brush.mins[1]); break;
    case Rise::MinusY: slope(0, rise, 0, brush.maxs[1]); break;
  }
  return solid;
}

BoxWorld::Sweep BoxWorld::SweepSolid(const Solid &solid, const double *start, const double *end, const HullBox &hull) {
  Sweep sweep;
  bool starts_outside = false;
  // enter becomes the latest fraction at which the segment crosses a plane inward, and leave the
  // earliest at which it crosses one outward.
  double enter = -1.0;
  for (int k = 0; k < solid.count; ++k) {
    const Plane &plane = solid.planes[k];
    const double dist = plane.dist + Support(plane.normal, hull);
    const double ds = Dot(plane.normal, start) - dist;
    const double de = Dot(plane.normal, end) - dist;
    // On or outside this plane all the way: touching is not colliding.
    if (ds >= 0 && de >= 0) return Sweep{};
    if (ds < 0 && de < 0) continue;
    // ds and de differ in sign here, so this never divides by zero and f lies in 0..1: ds 3 and de
    // -1 give 0.75.
    const double f = ds / (ds - de);
    if (ds >= 0) {
      starts_outside = true;
      if (f > enter) {
        enter = f;
        sweep.plane = &plane;
        sweep.start_distance = ds;
        sweep.end_distance = de;
      }
    } else if (f < sweep.leave) {
      sweep.leave = f;
    }
  }
  // No plane was started outside of, so the start lies within every plane and no entry plane is
  // reported.
  if (!starts_outside) {
    sweep.starts_inside = true;
    sweep.plane = nullptr;
    return sweep;
  }
  // A segment that meets the solid only on an edge or a corner does not enter it.
  if (enter < sweep.leave) {
    sweep.hits = true;
    sweep.enter = enter;
  }
  return sweep;
}

bool BoxWorld::Inside(const Solid &solid, const double *point, const HullBox &hull, bool faces_count) {
  for (int k = 0; k < solid.count; ++k) {
    const Plane &plane = solid.planes[k];
    const double d = Dot(plane.normal, point) - plane.dist - Support(plane.normal, hull);
    // faces_count decides whether a point exactly on a face is inside. Overlapping passes false,
    // so touching is not overlap, while PointContents passes true, so a point on a world face
    // reads as solid.
    if (faces_count ? d > 0 : d >= 0) return false;
  }
  return true;
}

bool BoxWorld::Reaches(const Solid &solid, const double *start, const double *end, const HullBox &hull) {
  for (int i = 0; i < 3; ++i) {
    // This is a cheap box test with the solid's bounds grown by the hull, and it skips solids the
    // segment's extent misses on some axis before any plane sweep.
    const double low = static_cast<double>(solid.mins[i]) - hull.maxs[i];
    const double high = static_cast<double>(solid.maxs[i]) - hull.mins[i];
    if (std::max(start[i], end[i]) <= low || std::min(start[i], end[i]) >= high) return false;
  }
  return true;
}

bool BoxWorld::PassesThrough(size_t index, int ignore, int traceflags) const {
  // The ignored index is checked first, so passing 0 lets a trace ignore even the world.
  if (static_cast<int>(index) == ignore) return true;
  if (index == 0) return false;
  const WorldEntity &entity = entities_[index];
  // Flags never let a trace pass the world. PM_WORLD_ONLY skips every other entity,
  // PM_STUDIO_IGNORE skips players, and PM_GLASS_IGNORE skips any entity not rendered normally.
  return (traceflags & PM_WORLD_ONLY) != 0 || ((traceflags & PM_STUDIO_IGNORE) != 0 && entity.player != 0) ||
         ((traceflags & PM_GLASS_IGNORE) != 0 && entity.rendermode != kRenderNormal);
}

pmtrace_t BoxWorld::Trace(const float *start, const float *end, const HullBox &hull, int ignore, int traceflags) const {
  double s[3], e[3];
  ToDouble(start, s);
  ToDouble(end, e);

  pmtrace_t trace = NothingHit(end);
  int first_inside = -1;
  Sweep best;
  // Entry fractions lie in 0..1, so 2 means nothing has been hit yet.
  best.enter = 2.0;
  int best_entity = -1;

  // The loop stops at the first entity whose solid holds the start, and later entities are not
  // swept.
  for (size_t index = 0; index < entities_.size() && first_inside < 0; ++index) {
    if (PassesThrough(index, ignore, traceflags)) continue;
    for (size_t b : entities_[index].brushes) {
      const Solid &solid = solids_[b];
      if (!Reaches(solid, s, e, hull)) continue;
      const Sweep sweep = SweepSolid(solid, s, e, hull);
      if (sweep.starts_inside) {
        first_inside = static_cast<int>(index);
        break;
      }
      if (sweep.hits && sweep.enter < best.enter) {
        best = sweep;
        best_entity = static_cast<int>(index);
      }
    }
  }

  if (first_inside >= 0) {
    trace.startsolid = 1;
    // allsolid asks a separate question: whether the whole segment stays in solid across all
    // entities.
    trace.allsolid = StaysInSolid(s, e, hull, ignore, traceflags) ? 1 : 0;
    trace.fraction = 0.0f;
    for (int i = 0; i < 3; ++i) trace.endpos[i] = start[i];
    trace.ent = first_inside;
    return trace;
  }
  if (best_entity < 0) return trace;

  double fraction = best.enter;
  if (!IsPoint(hull)) {
    // The trace backs off kSurfaceGap along the plane normal, not along the segment: start
    // distance 1 and end -1 give (1 - 1/32)/2 ≈ 0.484 instead of 0.5. A start already within the
    // gap clamps to 0.
    fraction = (best.start_distance - kSurfaceGap) / (best.start_distance - best.end_distance);
    if (fraction < 0) fraction = 0;
  }
  trace.fraction = static_cast<float>(fraction);
  for (int i = 0; i < 3; ++i) {
    trace.endpos[i] = static_cast<float>(s[i] + fraction * (e[i] - s[i]));
    trace.plane.normal[i] = static_cast<float>(best.plane->normal[i]);
  }
  // The reported plane is the expanded one the origin actually met.
  trace.plane.dist = static_cast<float>(best.plane->dist + Support(best.plane->normal, hull));
  trace.ent = best_entity;
  return trace;
}

bool BoxWorld::StaysInSolid(const double *start, const double *end, const HullBox &hull, int ignore,
                            int traceflags) const {
  std::vector<std::pair<double, double>> parts;
  for (size_t index = 0; index < entities_.size(); ++index) {
    if (PassesThrough(index, ignore, traceflags)) continue;
    for (size_t b : entities_[index].brushes) {
      const Sweep sweep = SweepSolid(solids_[b], start, end, hull);
      // Starting inside adds [0, leave] and a later entry adds [enter, leave], and Covers checks
      // that their union reaches 1.
      if (sweep.starts_inside) parts.emplace_back(0.0, sweep.leave);
      if (sweep.hits) parts.emplace_back(sweep.enter, sweep.leave);
    }
  }
  return Covers(std::move(parts));
}

int BoxWorld::Overlapping(const float *pos, const HullBox &hull, pmtrace_t *trace) const {
  double p[3];
  ToDouble(pos, p);
  // Unlike Trace, this applies no ignore or trace flags and answers the first entity in list order
  // whose solid holds the point.
  for (size_t index = 0; index < entities_.size(); ++index) {
    for (size_t b : entities_[index].brushes) {
      if (!Inside(solids_[b], p, hull, false)) continue;
      if (trace != nullptr) {
        *trace = pmtrace_t{};
        trace->allsolid = trace->startsolid = 1;
        for (int i = 0; i < 3; ++i) trace->endpos[i] = pos[i];
        trace->ent = static_cast<int>(index);
      }
      return static_cast<int>(index);
    }
  }
  if (trace != nullptr) *trace = NothingHit(pos);
  return -1;
}

int BoxWorld::PointContents(const float *point, int *truecontents) const {
  double p[3];
  ToDouble(point, p);
  int contents = CONT_EMPTY, own = CONT_EMPTY;
  // Only the world's own brushes make a point solid, and other entities never change contents.
  for (size_t b : entities_[0].brushes) {
    if (Inside(solids_[b], p, HullBox{}, true)) {
      contents = own = CONT_SOLID;
      break;
    }
  }
  if (contents == CONT_EMPTY) {
    for (const Liquid &liquid : liquids_) {
      bool inside = true;
      // Liquid bounds are inclusive on both sides, and the first liquid in insertion order that
      // holds the point wins.
      for (int i = 0; i < 3; ++i) inside = inside && point[i] >= liquid.mins[i] && point[i] <= liquid.maxs[i];
      if (!inside) continue;
      own = liquid.contents;
      // A current is water that pushes; its own value says where.
      contents = liquid.contents <= -9 ? CONT_WATER : liquid.contents;
      break;
    }
  }
  if (truecontents != nullptr) *truecontents = own;
  return contents;
}

const char *BoxWorld::TextureHit(int entity, const float *start, const float *end) const {
  if (entity < 0 || static_cast<size_t>(entity) >= entities_.size()) return nullptr;
  double s[3], e[3];
  ToDouble(start, s);
  ToDouble(end, e);
  const Brush *hit = nullptr;
  double first = 2.0;
  for (size_t b : entities_[static_cast<size_t>(entity)].brushes) {
    const Sweep sweep = SweepSolid(solids_[b], s, e, HullBox{});
    // The brushes are swept as a point, and a start inside a brush counts as a hit at 0, ahead of
    // any later entry.
    const double at = sweep.starts_inside ? 0.0 : sweep.enter;
    if ((sweep.starts_inside || sweep.hits) && at < first) {
      first = at;
      hit = &brushes_[b];
    }
  }
  // The pointer is into brushes_, so it holds only until that vector grows or is cleared.
  return hit != nullptr ? hit->texture.c_str() : nullptr;
}

const Ladder *BoxWorld::FindLadder(const model_t *model) const {
  for (const Ladder &ladder : ladders_) {
    // A null model never matches, even a ladder whose model is null.
    if (model != nullptr && ladder.model == model) return &ladder;
  }
  return nullptr;
}

pmtrace_t BoxWorld::TraceModel(const model_t *model, const float *origin, const float *start, const float *end) const {
  pmtrace_t trace = NothingHit(end);
  if (model == nullptr) return trace;

  // The model sits at origin: trace in its own frame.
  double s[3], e[3];
  for (int i = 0; i < 3; ++i) {
    // Shifting start and end by -origin is the same as moving the model to the origin.
    s[i] = static_cast<double>(start[i]) - origin[i];
    e[i] = static_cast<double>(end[i]) - origin[i];
  }
  bool inside = false;
  Sweep best;
  best.enter = 2.0;
  auto visit = [&](const Solid &solid) {
    const Sweep sweep = SweepSolid(solid, s, e, HullBox{});
    inside = inside || sweep.starts_inside;
    if (sweep.hits && sweep.enter < best.enter) best = sweep;
  };
  // Ladders with this model are swept as well as the entities that use it.
  for (size_t i = 0; i < ladders_.size(); ++i) {
    if (ladders_[i].model == model) visit(ladder_solids_[i]);
  }
  for (const WorldEntity &entity : entities_) {
    if (entity.model != model) continue;
    for (size_t b : entity.brushes) visit(solids_[b]);
  }

  if (inside) {
    trace.startsolid = 1;
    trace.fraction = 0.0f;
    for (int i = 0; i < 3; ++i) trace.endpos[i] = start[i];
    trace.ent = 0;
    return trace;
  }
  if (best.plane == nullptr) return trace;
  // Unlike Trace, there is no surface gap here, and endpos is computed in world coordinates from
  // the unshifted start and end.
  trace.fraction = static_cast<float>(best.enter);
  for (int i = 0; i < 3; ++i) {
    trace.endpos[i] = static_cast<float>(start[i] + best.enter * (static_cast<double>(end[i]) - start[i]));
    trace.plane.normal[i] = static_cast<float>(best.plane->normal[i]);
  }
  trace.plane.dist = static_cast<float>(best.plane->dist);
  trace.ent = 0;
  return trace;
}

model_t *BoxWorld::NextBrushModel() {
  Models &models = Engine().models;
  // New models are named "*1", "*2" and so on, in creation order since the last Clear.
  return models.Get(models.Add("*" + std::to_string(++brush_models_)));
}

WorldEntity *BoxWorld::EntityNumbered(int number) {
  for (WorldEntity &entity : entities_) {
    if (entity.number == number) return &entity;
  }
  return nullptr;
}

std::string BoxWorld::AddBrush(const Brush &brush, int number, int player, const EntityKeys &keys) {
  for (int i = 0; i < 3; ++i) {
    // The negated comparison also refuses NaN corners.
    if (!(brush.mins[i] < brush.maxs[i])) return "a brush has a size on every axis";
  }
  if (number < 0) return "entity numbers are 0 (the world) or more";
  if (player != 0 && number == 0) return "a player is an entity of its own: give it an entity number";

  WorldEntity *entity = EntityNumbered(number);
  // A player is one box, so a second brush under a player's number, or a player sharing a number
  // with another entity, is refused.
  if (entity != nullptr && (player != 0 || entity->player != 0)) {
    return "entity " + std::to_string(number) + " is already in the world; a player is one box";
  }
  if (entity == nullptr) {
    if (entities_.size() >= MAX_PHYSENTS)
      return "the world holds at most " + std::to_string(MAX_PHYSENTS) + " entities";
    WorldEntity made;
    made.number = number;
    made.player = player;
    // A new entity's bounds start from its first brush, and later brushes widen them below.
    made.mins = brush.mins;
    made.maxs = brush.maxs;
    made.solid = player != 0 ? kSolidSlideBox : kSolidBrush;
    if (player == 0) made.model = NextBrushModel();
    entities_.push_back(made);
    // The entity is taken from back() after the insert because push_back can move elements.
    entity = &entities_.back();
  }

  // Given keys override the defaults, and they apply also when a brush joins an existing entity.
  if (keys.solid) entity->solid = *keys.solid;
  if (keys.movetype) entity->movetype = *keys.movetype;
  if (keys.rendermode) entity->rendermode = *keys.rendermode;
  if (keys.classnumber) entity->classnumber = *keys.classnumber;
  // The index is the next slot shared by brushes_ and solids_, which are pushed together so they
  // stay aligned.
  entity->brushes.push_back(brushes_.size());
  brushes_.push_back(brush);
  solids_.push_back(SolidOf(brush));

  // The world's bounds are left as they are, and only numbered entities track the union of their
  // brushes.
  if (number != 0) {
    for (int i = 0; i < 3; ++i) {
      entity->mins[i] = std::min(entity->mins[i], brush.mins[i]);
      entity->maxs[i] = std::max(entity->maxs[i], brush.maxs[i]);
    }
  }
  if (player != 0) {
    // A player stands at the centre of its box.
    for (int i = 0; i < 3; ++i) {
      // A box of -16..16 in x and 0..72 in z gives origin z 36 and relative bounds -36..36 in z.
      entity->origin[i] = (brush.mins[i] + brush.maxs[i]) * 0.5f;
      entity->mins[i] = brush.mins[i] - entity->origin[i];
      entity->maxs[i] = brush.maxs[i] - entity->origin[i];
    }
  } else if (entity->model != nullptr) {
    for (int i = 0; i < 3; ++i) {
      // The brush model gets the entity's bounds, so the model spans all its brushes.
      entity->model->mins[i] = entity->mins[i];
      entity->model->maxs[i] = entity->maxs[i];
    }
  }
  ++generation_;
  return {};
}

std::string BoxWorld::AddLiquid(const Vec3 &mins, const Vec3 &maxs, int contents) {
  for (int i = 0; i < 3; ++i) {
    if (!(mins[i] < maxs[i])) return "a liquid has a size on every axis";
  }
  if (contents > CONT_WATER || contents < -14) return "liquid contents are -3 to -14";
  liquids_.push_back(Liquid{mins, maxs, contents});
  ++generation_;
  return {};
}

std::string BoxWorld::AddLadder(const Vec3 &mins, const Vec3 &maxs) {
  for (int i = 0; i < 3; ++i) {
    if (!(mins[i] < maxs[i])) return "a ladder has a size on every axis";
  }
  if (ladders_.size() >= MAX_MOVEENTS) return "the world holds at most " + std::to_string(MAX_MOVEENTS) + " ladders";
  // Each ladder gets its own brush model, sized to the ladder's box.
  Ladder ladder{mins, maxs, NextBrushModel()};
  for (int i = 0; i < 3; ++i) {
    ladder.model->mins[i] = mins[i];
    ladder.model->maxs[i] = maxs[i];
  }
  ladders_.push_back(ladder);
  Brush box;
  box.mins = mins;
  box.maxs = maxs;
  // ladder_solids_ stays index-aligned with ladders_, which TraceModel relies on when it pairs
  // them by index.
  ladder_solids_.push_back(SolidOf(box));
  ++generation_;
  return {};
}

BoxWorld &World() {
  static BoxWorld world;
  return world;
}

}  // namespace host
