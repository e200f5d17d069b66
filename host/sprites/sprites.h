// The engine's sprites and sprite lists. A sprite is loaded by name once (the same name
// gives the same handle) from its file in the game folder; its frames become textures
// of the bound renderer and it is kept as a model of kind mod_sprite, reported to the
// renderer like every model the engine loads. A name without a file keeps the
// placeholder answers (one frame of 32 x 32 without a picture). Sprite lists are parsed
// from their files once, or made of records a scenario put in place.
#pragma once

#include <string>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/model.h"
#include "engine/ref_api.h"
#include "engine/sprite.h"
#include "host/sprites/sprite_file.h"

namespace host::sprites {

constexpr int kPlaceholderSide = 32;

struct Sprite {
  std::string name;
  bool from_file = false;  // false: the placeholder
  SpriteFile file;
  model_t model{};
  std::vector<mspriteframe_t> frames;       // one per picture
  std::vector<uint64_t> header;             // msprite_t and its frame descriptions, aligned
  std::vector<std::vector<uint64_t>> sets;  // mspritegroup_t of each group and angled set
  std::vector<std::vector<float>> times;    // the groups' end times
  int entry_count = 0;                      // frames of the frame list
};

// 0 for an empty name or a file that is not a sprite (with a console line).
HSPRITE Load(const char *name);
// The renderer's GetDefaultSprite: the dot (0) or chrome (1) sprite as a loaded model,
// from the game folder when it holds the file, else from the generator; null for any
// other number.
model_t *GetDefaultSprite(ref_defaultsprite_t kind);
// Null for 0 or a handle never given out.
const Sprite *Get(HSPRITE handle);
int FrameCount(HSPRITE handle);
int FrameWidth(HSPRITE handle, int frame);
int FrameHeight(HSPRITE handle, int frame);
const model_t *Model(HSPRITE handle);
// The frame drawn for a frame number: a frame past the last draws the last, a negative
// one the first, with a warning in developer mode.
int DrawnFrame(const Sprite &sprite, int frame);
// The engine's R_GetSpriteFrame: the frame of a sprite model loaded here, null for any
// other model. A group shows the frame whose end time comes next at the client time (the
// group repeating), an angled set the frame for the view's yaw against `yaw`.
mspriteframe_t *GetSpriteFrame(const model_t *model, int frame, float yaw);
// The same at a given time and view yaw.
mspriteframe_t *PickSpriteFrame(const model_t *model, int frame, float yaw, double time, float view_yaw);

// How many sprites the engine holds: a mark for ForgetSince.
size_t LoadedCount();
// Drops every sprite loaded after the first `mark`, as a level change drops the level's
// own: the bound renderer gets their textures and models back, and their handles name no
// sprite until a load gives them out again.
void ForgetSince(size_t mark);

// pfnSPR_GetList: records put in place for the path, else the parsed file (a malformed
// one is refused with a console line); null and a count of 0 when there is neither, or
// when the list has no records.
client_sprite_t *GetList(const char *path, int *count);
// The records put in place of the list file at path (made empty the first time).
std::vector<client_sprite_t> &PutList(const std::string &path);
// How often GetList handed the list at path to a library (put in place or parsed): a
// null answer, for an empty list too, is not counted.
size_t ListReads(const std::string &path);

}  // namespace host::sprites
