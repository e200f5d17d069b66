#include "host/sprites/sprites.h"

#include <map>
#include <memory>

#include "host/core/engine.h"
#include "host/ref/renderer.h"
#include "host/sprites/sprite_generator.h"
#include "host/sprites/sprite_list.h"

namespace host::sprites {

namespace {

struct State {
  std::vector<std::unique_ptr<Sprite>> sprites;                // handle n is entry n - 1; never moved
  std::map<std::string, std::vector<client_sprite_t>> put;     // by the scenario
  std::map<std::string, std::vector<client_sprite_t>> parsed;  // from files, kept for good
};

State &St() {
  static State state;
  return state;
}

msprite_t *Header(Sprite &sprite) { return reinterpret_cast<msprite_t *>(sprite.header.data()); }

// The model the renderer sees: one single frame per picture, quads centred on the origin.
void BuildModel(Sprite &sprite) {
  const int count = static_cast<int>(sprite.file.frames.size());
  sprite.frames.resize(count);
  const size_t bytes = sizeof(msprite_t) + sizeof(mspriteframedesc_t) * (count - 1);
  sprite.header.assign((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
  msprite_t *header = Header(sprite);
  header->type = SPR_FWD_PARALLEL;
  header->texFormat = SPR_NORMAL;
  header->numframes = count;
  header->facecull = SPR_CULL_NONE;
  for (int i = 0; i < count; ++i) {
    const SpriteFrame &picture = sprite.file.frames[i];
    mspriteframe_t &frame = sprite.frames[i];
    frame.width = picture.width;
    frame.height = picture.height;
    frame.up = picture.height * 0.5f;
    frame.down = -picture.height * 0.5f;
    frame.left = -picture.width * 0.5f;
    frame.right = picture.width * 0.5f;
    if (picture.width > header->maxwidth) header->maxwidth = picture.width;
    if (picture.height > header->maxheight) header->maxheight = picture.height;
    header->frames[i].type = SPR_SINGLE;
    header->frames[i].frameptr = &frame;
  }
  header->radius = (header->maxwidth > header->maxheight ? header->maxwidth : header->maxheight) / 2;

  model_t &model = sprite.model;
  std::snprintf(model.name, sizeof(model.name), "%s", sprite.name.c_str());
  model.type = mod_sprite;
  model.numframes = count;
  model.mins[0] = model.mins[1] = model.mins[2] = -static_cast<float>(header->radius);
  model.maxs[0] = model.maxs[1] = model.maxs[2] = static_cast<float>(header->radius);
  model.radius = static_cast<float>(header->radius);
  model.cache.data = header;
}

// Each frame a texture of the bound renderer (no mipmaps, clamped, nearest), and the
// model reported as the engine reports every model it loads.
void UploadToRenderer(Sprite &sprite, const std::vector<uint8_t> &bytes) {
  const ref_interface_t *ref = CurrentRendererFuncs();
  if (ref == nullptr || ref->GL_CreateTexture == nullptr) return;
  const auto flags = static_cast<texFlags_t>(TF_NOMIPMAP | TF_CLAMP | TF_NEAREST | TF_HAS_ALPHA);
  for (size_t i = 0; i < sprite.frames.size(); ++i) {
    const SpriteFrame &picture = sprite.file.frames[i];
    const std::string name = sprite.name + "#" + std::to_string(i);
    sprite.frames[i].gl_texturenum =
        ref->GL_CreateTexture(name.c_str(), picture.width, picture.height, picture.rgba.data(), flags);
  }
  if (ref->Mod_ProcessRenderData) ref->Mod_ProcessRenderData(&sprite.model, 1, bytes.data(), bytes.size());
}

Sprite *Find(HSPRITE handle) {
  auto &sprites = St().sprites;
  if (handle <= 0 || static_cast<size_t>(handle) > sprites.size()) return nullptr;
  return sprites[static_cast<size_t>(handle) - 1].get();
}

const SpriteFrame *Picture(HSPRITE handle, int frame) {
  const Sprite *sprite = Find(handle);
  if (sprite == nullptr || !sprite->from_file) return nullptr;
  if (frame < 0 || static_cast<size_t>(frame) >= sprite->file.frames.size()) return nullptr;
  return &sprite->file.frames[static_cast<size_t>(frame)];
}

}  // namespace

namespace {

// A sprite by name; `fallback` supplies the bytes when the game folder has no such file.
HSPRITE LoadWithFallback(const char *name, const std::string *fallback) {
  if (name == nullptr || name[0] == '\0') return 0;
  auto &sprites = St().sprites;
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (sprites[i]->name == name) return static_cast<HSPRITE>(i + 1);
  }

  auto sprite = std::make_unique<Sprite>();
  sprite->name = name;
  auto bytes = Engine().files.Load(name);
  if (!bytes && fallback != nullptr) bytes.emplace(fallback->begin(), fallback->end());
  if (bytes) {
    std::string why;
    auto file = ParseSpriteFile(bytes->data(), bytes->size(), &why);
    if (!file) {
      Engine().console.Printf("SPR_Load: %s is refused: %s\n", name, why.c_str());
      return 0;
    }
    sprite->from_file = true;
    sprite->file = std::move(*file);
    BuildModel(*sprite);
    UploadToRenderer(*sprite, *bytes);
  }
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
  Sprite *sprite = Find(LoadWithFallback(path, file != generated.end() ? &file->second : nullptr));
  return sprite != nullptr && sprite->from_file ? &sprite->model : nullptr;
}

const Sprite *Get(HSPRITE handle) { return Find(handle); }

int FrameCount(HSPRITE handle) {
  const Sprite *sprite = Find(handle);
  if (sprite == nullptr) return 0;
  return sprite->from_file ? static_cast<int>(sprite->file.frames.size()) : 1;
}

int FrameWidth(HSPRITE handle, int frame) {
  if (const SpriteFrame *picture = Picture(handle, frame)) return picture->width;
  const Sprite *sprite = Find(handle);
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
  const int last = static_cast<int>(sprite.frames.size()) - 1;
  if (frame >= 0 && frame <= last) return frame;
  const int drawn = frame < 0 ? 0 : last;
  if (Engine().Developer() > 0)
    Engine().console.Printf("^3Warning:^7 %s has no frame %d, drawing %d\n", sprite.name.c_str(), frame, drawn);
  return drawn;
}

mspriteframe_t *GetSpriteFrame(const model_t *model, int frame, float yaw) {
  if (model == nullptr) return nullptr;
  for (auto &sprite : St().sprites) {
    if (&sprite->model == model && sprite->from_file) return &sprite->frames[DrawnFrame(*sprite, frame)];
  }
  return nullptr;
}

client_sprite_t *GetList(const char *path, int *count) {
  if (count) *count = 0;
  if (path == nullptr) return nullptr;
  State &state = St();
  std::vector<client_sprite_t> *list = nullptr;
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
    list = &(state.parsed[path] = std::move(*records));
  }
  if (list == nullptr) return nullptr;
  if (count) *count = static_cast<int>(list->size());
  return list->empty() ? nullptr : list->data();
}

std::vector<client_sprite_t> &PutList(const std::string &path) { return St().put[path]; }

}  // namespace host::sprites
