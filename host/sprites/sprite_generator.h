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
#include <string>

namespace host::sprites {

// The engine's default sprites (GetDefaultSprite), generated with the rest.
inline constexpr const char *kDotSpritePath = "sprites/dot.spr";
inline constexpr const char *kChromeSpritePath = "sprites/chrome.spr";

// Every generated file by its path in the game folder.
const std::map<std::string, std::string> &GeneratedFiles();

// The weapon names the generator has sprite lists for, by weapon identifier (1 to 30;
// 2 has none).
const char *GeneratedWeaponName(int id);

}  // namespace host::sprites
