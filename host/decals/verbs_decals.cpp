// Scenario verbs of the engine's decals: shots, removals and clears through the bound
// renderer's slots 33 to 36, the save list of slot 35, and the client's studio decals.
#include <cstdio>
#include <string>
#include <vector>

#include "host/decals/studio_decal_hooks.h"
#include "host/ref/renderer.h"
#include "host/ref/verbs_ref.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

constexpr int kPoolDecals = 4096;

// A texture by number, or by name through GL_FindTexture (0 when the renderer has none).
int DecalTexture(const ref_interface_t &f, const Args &args, size_t i) {
  const std::string word = args.Text(i);
  const bool number = !word.empty() && word.find_first_not_of("-0123456789") == std::string::npos;
  if (number) return static_cast<int>(args.Integer(i));
  return f.GL_FindTexture != nullptr ? f.GL_FindTexture(word.c_str()) : 0;
}

void DecalShoot(Run &, const Args &args) {
  args.ExpectCount(8);
  const ref_interface_t &f = BoundRenderer().funcs;
  float position[3];
  for (int i = 0; i < 3; ++i) position[i] = static_cast<float>(args.Float(3 + static_cast<size_t>(i)));
  f.R_DecalShoot(DecalTexture(f, args, 0), static_cast<int>(args.Integer(1)), static_cast<int>(args.Integer(2)),
                 position, static_cast<int>(args.Integer(6)), static_cast<float>(args.Float(7)));
}
const VerbRegistrar kDecalShoot("decal shoot", "decal shoot TEXTURE ENTITY MODEL X Y Z FLAGS SCALE", DecalShoot);

void DecalRemoveAll(Run &, const Args &args) {
  args.ExpectCount(1);
  const ref_interface_t &f = BoundRenderer().funcs;
  f.R_DecalRemoveAll(DecalTexture(f, args, 0));
}
const VerbRegistrar kDecalRemoveAll("decal removeall", "decal removeall TEXTURE", DecalRemoveAll);

void DecalClear(Run &, const Args &args) {
  args.ExpectCount(1);
  const long long permanent = args.Integer(0);
  if (permanent != 0 && permanent != 1) args.BadUsage();
  BoundRenderer().funcs.R_ClearAllDecals(permanent != 0);
}
const VerbRegistrar kDecalClear("decal clear", "decal clear 0|1", DecalClear);

void DecalStudio(Run &, const Args &args) {
  args.ExpectCount(1);
  const long long count = args.Integer(0);
  if (count < 0 || count > 256) throw BadInput{"the client keeps 0 to 256 studio decals"};
  decals::SetStudioDecalCount(static_cast<int>(count));
}
const VerbRegistrar kDecalStudio("decal studio", "decal studio COUNT", DecalStudio);

// The save list as the engine asks for it, with room for the pool and the studio decals.
std::vector<decallist_t> SaveList() {
  const ref_interface_t &f = BoundRenderer().funcs;
  std::vector<decallist_t> list(kPoolDecals + static_cast<size_t>(decals::StudioDecalCount()));
  const int count = f.R_CreateDecalList(list.data());
  list.resize(count > 0 ? static_cast<size_t>(count) : 0);
  return list;
}

std::string Describe(const decallist_t &d) {
  // Adding 0 turns -0 into 0, so that a normal reads the same whichever way it was made.
  const auto n = [](float v) { return v + 0.0f; };
  char line[256];
  std::snprintf(line, sizeof(line), "%.63s entity %d depth %d flags 0x%x scale %g at %g %g %g normal %g %g %g", d.name,
                d.entityIndex, d.depth, d.flags, d.scale, n(d.position[0]), n(d.position[1]), n(d.position[2]),
                n(d.impactPlaneNormal[0]), n(d.impactPlaneNormal[1]), n(d.impactPlaneNormal[2]));
  return line;
}

const std::vector<std::string> &Decals() {
  static std::vector<std::string> lines;
  lines.clear();
  for (const decallist_t &d : SaveList()) lines.push_back(Describe(d));
  return lines;
}
const RecordRegistrar kDecals("decals", "decal", Decals);

void ExpectDecals(Run &, const Args &args) {
  args.ExpectCount(1);
  const size_t count = SaveList().size();
  if (static_cast<long long>(count) != args.Integer(0))
    throw Failure{"expected " + args.Text(0) + " decals in the save list, it has " + std::to_string(count)};
}
const VerbRegistrar kExpectDecals("expect decals", "expect decals COUNT", ExpectDecals);

}  // namespace

}  // namespace host::scenario
