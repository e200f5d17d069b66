// The stand-in engine's sprite list ("sprites/hud.txt", "sprites/weapon_knife.txt"), a
// text format of its own read with the engine's tokenizer:
//
//   sprites COUNT
//   {
//   NAME RES FILE LEFT RIGHT TOP BOTTOM
//   ...                                   (COUNT records)
//   }
//
// NAME is the HUD's name for the sprite, RES the screen width it is meant for, FILE the
// sprite file under "sprites/" without ".spr", and the rectangle is the part of the
// frame it covers. Names have at most 63 characters; "//" starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/client_records.h"

namespace host {

// The records of the text, or nothing with the reason in *why.
std::optional<std::vector<client_sprite_t>> ParseSpriteList(const std::string &text, std::string *why);
std::string EncodeSpriteList(const std::vector<client_sprite_t> &records);

}  // namespace host
