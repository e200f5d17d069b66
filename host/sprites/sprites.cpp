/*
 * Keeps the engine's sprites in one process-wide State, where handle n is entry n - 1 of a vector
 * of heap-held Sprites. Pointers into a sprite therefore survive later loads. LoadWithFallback
 * parses a file from the game folder, or supplied bytes, and BuildModel lays out the msprite_t
 * header with one description per frame-list entry. Each description points at a quad or at a
 * group or angled set held in the sprite's own vectors, and UploadToRenderer then makes the
 * textures and reports the model. PickSpriteFrame finds a sprite by its model's address and picks
 * a quad by time or yaw. ForgetSince drops sprites newest first. Sprite lists come from the put
 * map first, then from parsed files.
 */
#include "host/sprites/sprites.h"

#include <cmath>
#include <map>
#include <memory>

#include "host/core/engine.h"
#include "host/ref/renderer.h"
#include "host/sprites/sprite_generator.h"
#include "host/sprites/sprite_list.h"
#include "host/world/world_scene.h"

namespace host::sprites {

namespace {

struct State {
  std::vector<std::unique_ptr<Sprite>> sprites;                // handle n is entry n - 1; never moved
  std::map<std::string, std::vector<client_sprite_t>> put;     // by the scenario
  std::map<std::string, std::vector<client_sprite_t>> parsed;  // from files, kept for good
  std::map<std::string, size_t> handed_out;                    // lists given to a library, by path
};

// One State for the whole run, created on first use.
State &St() {
  static State state;
  return state;
}

// The uint64_t vector gives storage aligned for the header; BuildModel sized it for the header and
// its frame descriptions.
msprite_t *Header(Sprite &sprite) { return reinterpret_cast<msprite_t *>(sprite.header.data()); }

// The quad of a picture, centred on the origin.
mspriteframe_t Quad(const SpriteFrame &picture) {
  // A 16 x 8 picture gives up 4, down -4, left -8 and right 8.
  mspriteframe_t frame{};
  frame.width = picture.width;
  frame.height = picture.height;
  frame.up = picture.height * 0.5f;
  frame.down = -picture.height * 0.5f;
  frame.left = -picture.width * 0.5f;
  frame.right = picture.width * 0.5f;
  return frame;
}

// A group or an angled set as the renderer reads it: its frame count, end times and
// frames, in storage the sprite keeps.
void *BuildSet(Sprite &sprite, const SpriteEntry &entry) {
  // mspritegroup_t ends in a one-element frames array, so count - 1 more pointers are added, then
  // rounded up to whole uint64_t words. For 3 frames that is the struct plus 2 pointers.
  const size_t bytes = sizeof(mspritegroup_t) + sizeof(mspriteframe_t *) * (entry.count - 1);
  std::vector<uint64_t> &storage = sprite.sets.emplace_back((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
  auto *set = reinterpret_cast<mspritegroup_t *>(storage.data());
  set->numframes = entry.count;
  // Only a group gets end times, copied into the sprite's times; an angled set keeps the
  // zero-filled null.
  if (entry.kind == SPR_GROUP) set->intervals = sprite.times.emplace_back(entry.intervals).data();
  // These point into sprite.frames, which BuildModel filled before calling here and does not grow
  // afterwards.
  for (int i = 0; i < entry.count; ++i) set->frames[i] = &sprite.frames[static_cast<size_t>(entry.first + i)];
  return set;
}

// The model the renderer sees: the file's frame list over quads centred on the origin.
void BuildModel(Sprite &sprite) {
  const std::vector<SpriteEntry> entries = SpriteEntries(sprite.file);
  const int count = static_cast<int>(entries.size());
  sprite.entry_count = count;
  // The quads are rebuilt before any pointer into them is handed out, and quad i always belongs to
  // picture i.
  sprite.frames.clear();
  for (const SpriteFrame &picture : sprite.file.frames) sprite.frames.push_back(Quad(picture));
  // Reserved whole, so that the pointers handed out below stay where they are.
  sprite.sets.reserve(entries.size());
  sprite.times.reserve(entries.size());
  const size_t bytes = sizeof(msprite_t) + sizeof(mspriteframedesc_t) * (count - 1);
  // Zero-filled, so maxwidth and maxheight start at 0 for the loop below.
  sprite.header.assign((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
  msprite_t *header = Header(sprite);
  header->type = static_cast<short>(sprite.file.type);
  header->texFormat = static_cast<short>(sprite.file.tex_format);
  header->numframes = count;
  header->facecull = sprite.file.facecull;
  // The maximum runs over every picture, including those inside groups and angled sets.
  for (const mspriteframe_t &frame : sprite.frames) {
    if (frame.width > header->maxwidth) header->maxwidth = frame.width;
    if (frame.height > header->maxheight) header->maxheight = frame.height;
  }
  for (int i = 0; i < count; ++i) {
    const SpriteEntry &entry = entries[static_cast<size_t>(i)];
    header->frames[i].type = static_cast<spriteframetype_t>(entry.kind);
    header->frames[i].frameptr = entry.kind == SPR_SINGLE
                                     ? static_cast<void *>(&sprite.frames[static_cast<size_t>(entry.first)])
                                     : BuildSet(sprite, entry);
  }
  // Half the larger side: a 32 x 16 sprite gets a radius of 16, which also bounds the model's box.
  header->radius = (header->maxwidth > header->maxheight ? header->maxwidth : header->maxheight) / 2;

  model_t &model = sprite.model;
  std::snprintf(model.name, sizeof(model.name), "%s", sprite.name.c_str());
  model.type = mod_sprite;
  model.numframes = count;
  model.mins[0] = model.mins[1] = model.mins[2] = -static_cast<float>(header->radius);
  model.maxs[0] = model.maxs[1] = model.maxs[2] = static_cast<float>(header->radius);
  model.radius = static_cast<float>(header->radius);
  // The renderer reaches the header, and through it every quad and set, via the model's cache
  // pointer.
  model.cache.data = header;
}

// Each frame a texture of the bound renderer (no mipmaps, clamped, nearest), and the
// model reported as the engine reports every model it loads.
void UploadToRenderer(Sprite &sprite, const std::vector<uint8_t> &bytes) {
  const ref_interface_t *ref = CurrentRendererFuncs();
  // Without a bound renderer or its texture call, nothing is uploaded or reported, and the quads
  // keep texture 0.
  if (ref == nullptr || ref->GL_CreateTexture == nullptr) return;
  const auto flags = static_cast<texFlags_t>(TF_NOMIPMAP | TF_CLAMP | TF_NEAREST | TF_HAS_ALPHA);
  for (size_t i = 0; i < sprite.frames.size(); ++i) {
    const SpriteFrame &picture = sprite.file.frames[i];
    // Each frame's texture is named after the sprite plus "#" and its index, so names differ per
    // frame.
    const std::string name = sprite.name + "#" + std::to_string(i);
    sprite.frames[i].gl_texturenum =
        ref->GL_CreateTexture(name.c_str(), picture.width, picture.height, picture.rgba.data(), flags);
  }
  if (ref->Mod_ProcessRenderData) ref->Mod_ProcessRenderData(&sprite.model, 1, bytes.data(), bytes.size());
}

Sprite *Find(HSPRITE handle) {
  auto &sprites = St().sprites;
  // Handles run from 1 to the number of sprites held; 0, negatives and larger numbers give null.
  if (handle <= 0 || static_cast<size_t>(handle) > sprites.size()) return nullptr;
  return sprites[static_cast<size_t>(handle) - 1].get();
}

// The picture of a frame of the frame list: a group's or an angled set's first.
const SpriteFrame *Picture(HSPRITE handle, int frame) {
  const Sprite *sprite = Find(handle);
  if (sprite == nullptr || !sprite->from_file) return nullptr;
  if (frame < 0 || frame >= sprite->entry_count) return nullptr;
  const auto *header = reinterpret_cast<const msprite_t *>(sprite->header.data());
  const void *pointee = header->frames[frame].frameptr;
  const auto *quad = header->frames[frame].type == SPR_SINGLE ? static_cast<const mspriteframe_t *>(pointee)
                                                              : static_cast<const mspritegroup_t *>(pointee)->frames[0];
  // The quad's offset in sprite.frames is also its picture's index in file.frames, because
  // BuildModel built one quad per picture in order.
  return &sprite->file.frames[static_cast<size_t>(quad - sprite->frames.data())];
}

}  // namespace

namespace {

// A sprite by name; `fallback` supplies the bytes when the game folder has no such file.
HSPRITE LoadWithFallback(const char *name, const std::string *fallback) {
  // An empty or null name never gets a handle.
  if (name == nullptr || name[0] == '\0') return 0;
  auto &sprites = St().sprites;
  // Linear search by name, so a second load gives the first handle. A name first loaded without a
  // file stays a placeholder, even when a later call brings fallback bytes.
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (sprites[i]->name == name) return static_cast<HSPRITE>(i + 1);
  }

  auto sprite = std::make_unique<Sprite>();
  sprite->name = name;
  auto bytes = Engine().files.Load(name);
  // A file in the game folder wins over the fallback bytes.
  if (!bytes && fallback != nullptr) bytes.emplace(fallback->begin(), fallback->end());
  if (bytes) {
    std::string why;
    auto file = ParseSpriteFile(bytes->data(), bytes->size(), &why);
    if (!file) {
      Engine().console.Printf("SPR_Load: %s is refused: %s\n", name, why.c_str());
      // A refused file is not kept, so a later load of the name reads it again.
      return 0;
    }
    sprite->from_file = true;
    sprite->file = std::move(*file);
    BuildModel(*sprite);
    UploadToRenderer(*sprite, *bytes);
  }
  // Without any bytes, the sprite is still kept as a placeholder, with from_file false.
  sprites.push_back(std::move(sprite));
  return static_cast<HSPRITE>(sprites.size());
}

}  // namespace

HSPRITE Load(const char *name) { return LoadWithFallback(name, nullptr); }

model_t *GetDefaultSprite(ref_defaultsprite_t kind) {
  const char *path = kind == REF_DOT_SPRITE ? kDotSpritePath : kind == REF_CHROME_SPRITE ? kChromeSpritePath : nullptr;
  if (path == nullptr) return nullptr;
  const auto &generated = GeneratedFiles();
  const auto file = generated.find(path);
  // A load that yields 0 makes Find answer null, so the caller gets null.
  Sprite *sprite = Find(LoadWithFallback(path, file != generated.end() ? &file->second : nullptr));
  return sprite != nullptr && sprite->from_file ? &sprite->model : nullptr;
}

const Sprite *Get(HSPRITE handle) { return Find(handle); }

size_t LoadedCount() { return St().sprites.size(); }

// Newest first: with 8 sprites and a mark of 5, handles 8, 7 and 6 are dropped. A model is handed
// back with a count of 0, the counterpart of the 1 used when it was reported.
void ForgetSince(size_t mark) {
  auto &sprites = St().sprites;
  const ref_interface_t *ref = CurrentRendererFuncs();
  while (sprites.size() > mark) {
    Sprite &sprite = *sprites.back();
    if (ref != nullptr && sprite.from_file) {
      if (ref->Mod_ProcessRenderData) ref->Mod_ProcessRenderData(&sprite.model, 0, nullptr, 0);
      if (ref->GL_FreeTexture)
        for (const mspriteframe_t &frame : sprite.frames)
          if (frame.gl_texturenum != 0) ref->GL_FreeTexture(static_cast<unsigned int>(frame.gl_texturenum));
    }
    sprites.pop_back();
  }
}

int FrameCount(HSPRITE handle) {
  const Sprite *sprite = Find(handle);
  if (sprite == nullptr) return 0;
  // A placeholder counts as one frame.
  return sprite->from_file ? sprite->entry_count : 1;
}

int FrameWidth(HSPRITE handle, int frame) {
  if (const SpriteFrame *picture = Picture(handle, frame)) return picture->width;
  const Sprite *sprite = Find(handle);
  // A placeholder answers 32 for any frame number; a file sprite answers 0 for a frame outside its
  // list.
  return sprite != nullptr && !sprite->from_file ? kPlaceholderSide : 0;
}

int FrameHeight(HSPRITE handle, int frame) {
  if (const SpriteFrame *picture = Picture(handle, frame)) return picture->height;
  const Sprite *sprite = Find(handle);
  return sprite != nullptr && !sprite->from_file ? kPlaceholderSide : 0;
}

const model_t *Model(HSPRITE handle) {
  const Sprite *sprite = Find(handle);
  return sprite != nullptr && sprite->from_file ? &sprite->model : nullptr;
}

int DrawnFrame(const Sprite &sprite, int frame) {
  const int last = sprite.entry_count - 1;
  // With 3 entries, frame 5 draws 2 and frame -1 draws 0.
  if (frame >= 0 && frame <= last) return frame;
  const int drawn = frame < 0 ? 0 : last;
  if (Engine().Developer() > 0)
    Engine().console.Printf("^3Warning:^7 %s has no frame %d, drawing %d\n", sprite.name.c_str(), frame, drawn);
  return drawn;
}

mspriteframe_t *PickSpriteFrame(const model_t *model, int frame, float yaw, double time, float view_yaw) {
  if (model == nullptr) return nullptr;
  // Models are matched by address, so only a model_t owned by a sprite here is recognised.
  for (auto &sprite : St().sprites) {
    if (&sprite->model != model || !sprite->from_file) continue;
    const mspriteframedesc_t &desc = Header(*sprite)->frames[DrawnFrame(*sprite, frame)];
    if (desc.type == SPR_SINGLE) return static_cast<mspriteframe_t *>(desc.frameptr);
    auto *set = static_cast<mspritegroup_t *>(desc.frameptr);
    if (desc.type == SPR_ANGLED) {
      // Only the step modulo 8 matters; a yaw of NaN or an infinity (a server's) picks 4.
      const float step = std::fmod(std::round((view_yaw - yaw + 45.0f) / 360.0f * 8.0f), 8.0f);
      const int index = (static_cast<int>(std::isnan(step) ? 0.0f : step) - 4) & 7;
      return set->frames[index];
    }
    // The group repeats over its last end time; the loader made every end time positive.
    const float full = set->intervals[set->numframes - 1];
    // With end times 0.1, 0.2 and 0.3 and a time of 0.45, the target is 0.15; the first end time
    // above it is 0.2, so frame 1 is shown.
    const double target = time - std::floor(time / full) * full;
    int i = 0;
    while (i < set->numframes - 1 && set->intervals[i] <= target) ++i;
    return set->frames[i];
  }
  return nullptr;
}

mspriteframe_t *GetSpriteFrame(const model_t *model, int frame, float yaw) {
  const world::WorldScene &scene = world::Scene();
  // Uses the world scene's client time and the view's yaw, the second view angle.
  return PickSpriteFrame(model, frame, yaw, scene.client.time, scene.view.viewangles[1]);
}

client_sprite_t *GetList(const char *path, int *count) {
  if (count) *count = 0;
  if (path == nullptr) return nullptr;
  State &state = St();
  std::vector<client_sprite_t> *list = nullptr;
  // A put list shadows the file even when empty, so a path touched only by PutList answers null.
  if (auto put = state.put.find(path); put != state.put.end()) {
    list = &put->second;
  } else if (auto parsed = state.parsed.find(path); parsed != state.parsed.end()) {
    list = &parsed->second;
  } else if (const auto bytes = Engine().files.Load(path)) {
    std::string why;
    auto records = ParseSpriteList(std::string(bytes->begin(), bytes->end()), &why);
    if (!records) {
      Engine().console.Printf("SPR_GetList: %s is refused: %s\n", path, why.c_str());
      return nullptr;
    }
    // Kept for good; a refused file is not kept, so each call reads and refuses it again.
    list = &(state.parsed[path] = std::move(*records));
  }
  // An empty list hands the library nothing to read, so it is not counted either.
  if (list == nullptr || list->empty()) return nullptr;
  ++state.handed_out[path];
  if (count) *count = static_cast<int>(list->size());
  return list->data();
}

// operator[] makes an empty list the first time a path is named.
std::vector<client_sprite_t> &PutList(const std::string &path) { return St().put[path]; }

size_t ListReads(const std::string &path) {
  const auto handed = St().handed_out.find(path);
  return handed != St().handed_out.end() ? handed->second : 0;
}

}  // namespace host::sprites
