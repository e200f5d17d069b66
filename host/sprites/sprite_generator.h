// The one generator of the game's sprites: "sprites/hud.txt", a sprite list per weapon
// ("sprites/weapon_knife.txt", ...) and the sprite files they name, in the stand-in
// engine's own formats. The pictures are our own, drawn with the engine's font: digits
// that read as digits, bucket headers with their numbers, weapon pictures that carry
// the weapon's name, ammunition icons, crosshairs and item pictures; the health cross,
// the damage tiles, armour, flashlight, death-notice icons, the game title, status icons,
// the pain arrows and the train's settings; the voice speaker, also as the voice HUD's two
// TGA textures; the engine's dot and chrome sprites. Areas that need more sprites add them here.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host::sprites {

// The engine's default sprites (GetDefaultSprite), generated with the rest.
inline constexpr const char *kDotSpritePath = "sprites/dot.spr";
inline constexpr const char *kChromeSpritePath = "sprites/chrome.spr";

// Every generated file by its path in the game folder.
const std::map<std::string, std::string> &GeneratedFiles();

// The weapon names the generator has sprite lists for, by weapon identifier (1 to 30;
// 2 has none).
const char *GeneratedWeaponName(int id);

// Sprite models for "make model", 16 x 16 solid frames whose colours tell them apart:
// "glow" (one white frame, additive), "upright" (one white frame that stays upright,
// SPR_FWD_PARALLEL_UPRIGHT), "pair" (two additive frames, red then blue), "group" (one
// group of red, green and blue ending at 0.1, 0.2 and 0.3 s), "angled" (one angled set,
// frame i in AngledColour(i), faces culled from the back), "angledpair" (two such sets,
// additive, so that the renderer cross-fades them), "alphatest" (one white frame
// drawn alpha-tested, SPR_ALPHTEST). Nothing for any other name.
std::optional<std::string> SpritePreset(const std::string &name);
std::vector<std::string> SpritePresetNames();
// The colour of frame i of the "angled" preset's set.
void AngledColour(int i, uint8_t rgb[3]);

}  // namespace host::sprites
