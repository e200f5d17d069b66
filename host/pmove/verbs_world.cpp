// Scenario verbs of the box world: boxes, ramps, liquids and ladders, clearing it, and
// the same lines read from a world file beside the scenario.
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "host/scenario/lexer.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Two opposite corners, in any order.
void Corners(const Args &args, size_t first, Vec3 *mins, Vec3 *maxs) {
  // Argument first..first+2 is one corner and first+3..first+5 the other, sorted per axis.
  // Example: 10 0 5 and 0 8 20 give mins (0,0,5) and maxs (10,8,20).
  for (size_t i = 0; i < 3; ++i) {
    const double a = args.Float(first + i);
    const double b = args.Float(first + 3 + i);
    // Checked before sorting because fmin and fmax return the other operand when one is NaN, so a
    // NaN corner would otherwise slip through as a valid number.
    if (!std::isfinite(a) || !std::isfinite(b)) throw BadInput{"corners are finite numbers"};
    (*mins)[i] = static_cast<float>(std::fmin(a, b));
    (*maxs)[i] = static_cast<float>(std::fmax(a, b));
  }
}

// KEY VALUE pairs from position `first` on, each KEY one of `known`.
std::map<std::string, long long> Keys(const Args &args, size_t first, std::initializer_list<const char *> known) {
  std::map<std::string, long long> keys;
  // Steps two arguments at a time, reading a key and its value; an empty `known` list rejects any
  // key at all.
  for (size_t i = first; i < args.Size(); i += 2) {
    const std::string key = args.Word(i);
    bool found = false;
    std::string names;
    for (const char *name : known) {
      found = found || key == name;
      names += (names.empty() ? "" : ", ") + std::string(name);
    }
    if (!found) throw BadInput{"unknown key \"" + key + "\" (" + (names.empty() ? "none" : names) + ")"};
    // A trailing key with no value is rejected rather than read past the end.
    if (i + 1 >= args.Size()) throw BadInput{"key \"" + key + "\" has no value"};
    // A repeated key overwrites the earlier value, so the last one wins.
    keys[key] = args.Integer(i + 1);
  }
  return keys;
}

std::optional<int> OptionalKey(const std::map<std::string, long long> &keys, const char *name) {
  const auto it = keys.find(name);
  // The stored long long is narrowed to int here with no range check of its own.
  return it == keys.end() ? std::nullopt : std::optional<int>(static_cast<int>(it->second));
}

int Key(const std::map<std::string, long long> &keys, const char *name, int fallback) {
  return OptionalKey(keys, name).value_or(fallback);
}

EntityKeys EntityKeysOf(const std::map<std::string, long long> &keys) {
  EntityKeys entity;
  entity.solid = OptionalKey(keys, "solid");
  entity.movetype = OptionalKey(keys, "movetype");
  entity.rendermode = OptionalKey(keys, "rendermode");
  entity.classnumber = OptionalKey(keys, "class");
  return entity;
}

// The drawn world's lighting keys of a box.
BrushLight LightKeys(const std::map<std::string, long long> &keys) {
  BrushLight light;
  // light and light2 keep BrushLight's own defaults when absent, while split, at and style default
  // to 0 and sample to 16.
  light.value = Key(keys, "light", light.value);
  light.value2 = Key(keys, "light2", light.value2);
  light.split_axis = Key(keys, "split", 0);
  light.split_at = static_cast<float>(Key(keys, "at", 0));
  light.style = Key(keys, "style", 0);
  light.sample_size = Key(keys, "sample", 16);
  // light2 alone accepts -1; every other sample must lie in 0 to 255.
  if (light.value < 0 || light.value > 255 || light.value2 < -1 || light.value2 > 255)
    throw BadInput{"light samples are 0 to 255"};
  if (light.split_axis < 0 || light.split_axis > 2) throw BadInput{"split is axis 0, 1 or 2"};
  if (light.style < 0 || light.style > 254) throw BadInput{"a light style is 0 to 254"};
  if (light.sample_size < 1 || light.sample_size > 256) throw BadInput{"a sample spans 1 to 256 units"};
  return light;
}

// The world's Add calls return an error text, empty on success; the entity lists are refreshed
// only after a successful change.
void Changed(const std::string &error) {
  if (!error.empty()) throw BadInput{error};
  RefreshEntityLists();
}

void WorldBox(Run &run, const Args &args) {
  // Six corner numbers and a texture are required; any further arguments must be the key pairs
  // listed below.
  args.ExpectAtLeast(7);
  Brush brush;
  Corners(args, 0, &brush.mins, &brush.maxs);
  brush.texture = args.Text(6);
  const auto keys = Keys(args, 7,
                         {"entity", "player", "solid", "movetype", "rendermode", "class", "light", "light2", "split",
                          "at", "style", "sample"});
  brush.light = LightKeys(keys);
  // entity and player default to 0 when their keys are absent.
  Changed(World().AddBrush(brush, Key(keys, "entity", 0), Key(keys, "player", 0), EntityKeysOf(keys)));
}
const VerbRegistrar kWorldBox("world box",
                              "world box X1 Y1 Z1 X2 Y2 Z2 TEXTURE [entity N] [player 0|1] [solid S] [movetype M] "
                              "[rendermode R] [class C] [light V] [light2 V split AXIS at P] [style S] [sample UNITS]",
                              WorldBox);

Rise RiseOf(const std::string &word) {
  if (word == "+x") return Rise::PlusX;
  if (word == "-x") return Rise::MinusX;
  if (word == "+y") return Rise::PlusY;
  if (word == "-y") return Rise::MinusY;
  throw BadInput{"a ramp rises toward +x, -x, +y or -y, not " + word};
}

void WorldRamp(Run &run, const Args &args) {
  // The rise direction sits at argument 6 and the texture at 7; only the entity key is accepted,
  // and the player flag is always passed as 0.
  args.ExpectAtLeast(8);
  Brush brush;
  Corners(args, 0, &brush.mins, &brush.maxs);
  brush.rise = RiseOf(args.Word(6));
  brush.texture = args.Text(7);
  const auto keys = Keys(args, 8, {"entity"});
  Changed(World().AddBrush(brush, Key(keys, "entity", 0), 0));
}
const VerbRegistrar kWorldRamp("world ramp", "world ramp X1 Y1 Z1 X2 Y2 Z2 +x|-x|+y|-y TEXTURE [entity N]", WorldRamp);

void WorldWater(Run &run, const Args &args) {
  args.ExpectAtLeast(6);
  Vec3 mins, maxs;
  Corners(args, 0, &mins, &maxs);
  const auto keys = Keys(args, 6, {"contents"});
  // Without a contents key the volume is CONT_WATER.
  Changed(World().AddLiquid(mins, maxs, Key(keys, "contents", CONT_WATER)));
}
const VerbRegistrar kWorldWater("world water", "world water X1 Y1 Z1 X2 Y2 Z2 [contents -3..-14]", WorldWater);

void WorldLadder(Run &run, const Args &args) {
  // Exactly six numbers: a ladder takes no texture and no keys.
  args.ExpectCount(6);
  Vec3 mins, maxs;
  Corners(args, 0, &mins, &maxs);
  Changed(World().AddLadder(mins, maxs));
}
const VerbRegistrar kWorldLadder("world ladder", "world ladder X1 Y1 Z1 X2 Y2 Z2", WorldLadder);

void WorldClear(Run &run, const Args &args) {
  // The world is emptied and the entity lists refreshed, so counts such as numphysent follow at
  // once.
  args.ExpectCount(0);
  World().Clear();
  RefreshEntityLists();
}
const VerbRegistrar kWorldClear("world clear", "world clear", WorldClear);

// A relative path that stays in the scenario's folder.
bool BesideTheScenario(const std::string &path) {
  // Empty and absolute paths are refused outright.
  if (path.empty() || path[0] == '/') return false;
  size_t start = 0;
  // Splits on '/' and compares whole parts, so "maps/../x" is refused while "a..b/c" passes.
  // Running while start equals the size lets a trailing slash yield an empty last part, which is
  // accepted.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

// The world lines of a file: every line is checked before the first one runs.
void WorldFile(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string path = args.Text(0);
  if (!BesideTheScenario(path)) throw BadInput{"a world file lies beside the scenario: \"" + path + "\""};
  std::ifstream file(run.Folder() + "/" + path, std::ios::binary);
  if (!file) throw BadInput{"cannot open world file " + path};

  std::vector<std::pair<Line, const Verb *>> lines;
  std::string text;
  int number = 0;
  // First pass: lex and check every line, keeping each line with its verb; nothing runs until the
  // whole file has passed.
  while (std::getline(file, text)) {
    ++number;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    std::string reason;
    std::optional<Line> line = Lex(text, &reason);
    if (!line) throw BadInput{where + "malformed line: " + reason};
    // Blank lines yield no tokens and are skipped, so they count toward line numbers but not
    // toward the reported total.
    if (line->tokens.empty()) continue;
    size_t first = 0;
    const Verb *verb = FindVerb(*line, &first);
    // Only verbs whose first word is "world" are accepted, and "world file" itself is excluded so
    // a file cannot load another.
    if (verb == nullptr || line->tokens[0].text != "world" || verb->name == "world file") {
      throw BadInput{where + "a world file holds world box, ramp, water, ladder and clear lines"};
    }
    line->file = path;
    line->number = number;
    lines.emplace_back(std::move(*line), verb);
  }

  for (const auto &[line, verb] : lines) {
    size_t first = 0;
    // Called again only to recompute `first`, which the first pass does not keep.
    FindVerb(line, &first);
    try {
      verb->function(run, Args(line, first, verb->usage));
    } catch (const BadInput &bad) {
      // Each error is re-prefixed with the file and line. Lines before a failing one have already
      // changed the world.
      throw BadInput{path + ":" + std::to_string(line.number) + ": " + bad.reason};
    }
  }
  // The count covers only lines that ran, so blank lines are left out.
  run.Say(std::to_string(lines.size()) + " world lines from " + path);
}
const VerbRegistrar kWorldFile("world file", "world file PATH", WorldFile);

}  // namespace

}  // namespace host::scenario
