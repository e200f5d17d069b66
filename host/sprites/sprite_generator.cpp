#include "host/sprites/sprite_generator.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/core/bitmap_font.h"
#include "host/sprites/sprite_file.h"
#include "host/sprites/sprite_list.h"

namespace host::sprites {

namespace {

constexpr int kRes = 640;

// A picture being drawn: white ink of some brightness on a transparent ground, so that
// the engine's colour tints it.
struct Canvas {
  int width, height;
  std::vector<uint8_t> rgba;

  Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  void Dot(int x, int y, uint8_t value = 255, uint8_t alpha = 255) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t *p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = p[1] = p[2] = value;
    p[3] = alpha;
  }
  void Fill(int x, int y, int w, int h, uint8_t value = 255, uint8_t alpha = 255) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Dot(i, j, value, alpha);
  }
  void Frame(int x, int y, int w, int h, int thick, uint8_t value = 255) {
    Fill(x, y, w, thick, value);
    Fill(x, y + h - thick, w, thick, value);
    Fill(x, y, thick, h, value);
    Fill(x + w - thick, y, thick, h, value);
  }
  // Text in the engine's font, each glyph pixel a square of `scale` pixels.
  void Text(int x, int y, const std::string &text, int scale, uint8_t value = 255) {
    for (size_t n = 0; n < text.size(); ++n) {
      for (int gy = 0; gy < kGlyphCell; ++gy)
        for (int gx = 0; gx < kGlyphCell; ++gx)
          if (GlyphInk(static_cast<unsigned char>(text[n]), gx, gy))
            Fill(x + (static_cast<int>(n) * kGlyphCell + gx) * scale, y + gy * scale, scale, scale, value);
    }
  }
  // Text centred in the canvas by its ink (columns 1 to 5 of each 8-pixel cell).
  void CentredText(const std::string &text, int scale, uint8_t value = 255) {
    const int w = (static_cast<int>(text.size()) * kGlyphCell - 3) * scale;
    const int h = 7 * scale;
    Text((width - w) / 2 - scale, (height - h) / 2, text, scale, value);
  }
};

// Pictures placed on shelves of one sprite frame; each placement is a record's rectangle.
class Atlas {
 public:
  explicit Atlas(int width) : width_(width) {}

  wrect_t Place(const Canvas &picture) {
    if (x_ + picture.width > width_) {
      x_ = 0;
      y_ += shelf_;
      shelf_ = 0;
    }
    placed_.push_back({x_, y_, picture});
    const wrect_t rect = {x_, x_ + picture.width, y_, y_ + picture.height};
    x_ += picture.width;
    if (picture.height > shelf_) shelf_ = picture.height;
    return rect;
  }

  std::string File() const {
    SpriteFrame frame;
    frame.width = width_;
    frame.height = y_ + shelf_;
    frame.rgba.assign(static_cast<size_t>(frame.width) * frame.height * 4, 0);
    for (const Placed &p : placed_) {
      for (int row = 0; row < p.picture.height; ++row) {
        std::memcpy(&frame.rgba[(static_cast<size_t>(p.y + row) * width_ + p.x) * 4],
                    &p.picture.rgba[static_cast<size_t>(row) * p.picture.width * 4],
                    static_cast<size_t>(p.picture.width) * 4);
      }
    }
    SpriteFile file;
    file.frames.push_back(std::move(frame));
    return EncodeSpriteFile(file);
  }

 private:
  struct Placed {
    int x, y;
    Canvas picture;
  };
  int width_;
  int x_ = 0, y_ = 0, shelf_ = 0;
  std::vector<Placed> placed_;
};

client_sprite_t Record(const std::string &name, const std::string &file, wrect_t rc) {
  client_sprite_t record{};
  std::snprintf(record.szName, sizeof(record.szName), "%s", name.c_str());
  std::snprintf(record.szSprite, sizeof(record.szSprite), "%s", file.c_str());
  record.iRes = kRes;
  record.rc = rc;
  return record;
}

Canvas Digit(int d) {
  Canvas c(20, 24);
  c.CentredText(std::string(1, static_cast<char>('0' + d)), 3);
  return c;
}

Canvas Bucket(int n) {
  Canvas c(20, 20);
  c.Frame(0, 0, 20, 20, 1);
  c.CentredText(std::to_string(n), 2);
  return c;
}

// The weapon pictures are as large as the selection frame drawn over the active one.
constexpr int kWeaponWidth = 170, kWeaponHeight = 45;

Canvas Selection() {
  Canvas c(kWeaponWidth, kWeaponHeight);
  c.Frame(0, 0, kWeaponWidth, kWeaponHeight, 2);
  return c;
}

Canvas WeaponPicture(const std::string &label, bool active) {
  Canvas c(kWeaponWidth, kWeaponHeight);
  const uint8_t value = active ? 255 : 160;
  c.CentredText(label, 2, value);
  if (active) c.Fill(8, kWeaponHeight - 6, kWeaponWidth - 16, 2, value);
  return c;
}

Canvas Labelled(int w, int h, const std::string &label) {
  Canvas c(w, h);
  c.Frame(0, 0, w, h, 1);
  c.CentredText(label, 1);
  return c;
}

// The radar's round background, 128 across: a dim disc with a bright rim, or solid.
Canvas RadarDisc(bool opaque) {
  Canvas c(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const int d2 = (2 * x - 127) * (2 * x - 127) + (2 * y - 127) * (2 * y - 127);
      if (d2 > 128 * 128) continue;
      const bool rim = d2 > 120 * 120;
      c.Dot(x, y, rim || opaque ? 255 : 96);
    }
  return c;
}

// One large character in a 24 x 24 cell.
Canvas Glyph24(const std::string &text) {
  Canvas c(24, 24);
  c.CentredText(text, 3);
  return c;
}

Canvas Stopwatch() {
  Canvas c(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int d2 = (2 * x - 23) * (2 * x - 23) + (2 * y - 25) * (2 * y - 25);
      if (d2 <= 20 * 20 && d2 >= 16 * 16) c.Dot(x, y);
    }
  c.Fill(10, 0, 4, 3);
  c.Fill(11, 6, 2, 7);
  return c;
}

enum class AmmoIcon { Bullet, Shell, Grenade };

Canvas Ammo(AmmoIcon kind) {
  Canvas c(24, 24);
  switch (kind) {
    case AmmoIcon::Bullet:
      c.Fill(9, 6, 6, 16);
      c.Fill(10, 3, 4, 3);
      c.Fill(11, 1, 2, 2);
      break;
    case AmmoIcon::Shell:
      c.Fill(7, 4, 10, 14, 200);
      c.Fill(7, 18, 10, 4);
      break;
    case AmmoIcon::Grenade:
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
          if ((x - 12) * (x - 12) + (y - 14) * (y - 14) <= 64) c.Dot(x, y);
      c.Fill(10, 2, 4, 4);
      break;
  }
  return c;
}

// A cross with a hole in the middle; everything else is transparent.
Canvas Cross(int side, int gap) {
  Canvas c(side, side);
  const int mid = side / 2;
  c.Fill(0, mid, mid - gap, 1);
  c.Fill(mid + gap + 1, mid, side - mid - gap - 1, 1);
  c.Fill(mid, 0, 1, mid - gap);
  c.Fill(mid, mid + gap + 1, 1, side - mid - gap - 1);
  return c;
}

// A scope's reticle: the cross and a ring.
Canvas Reticle() {
  Canvas c = Cross(96, 4);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const int d2 = (x - 48) * (x - 48) + (y - 48) * (y - 48);
      if (d2 >= 44 * 44 && d2 < 46 * 46) c.Dot(x, y);
    }
  return c;
}

// The health cross: a plus with solid ink in the middle.
Canvas HealthCross() {
  Canvas c(24, 24);
  c.Fill(8, 0, 8, 24);
  c.Fill(0, 8, 24, 8);
  return c;
}

// A vest, whole (the full armour) or as its outline (the empty part drawn over it).
Canvas Suit(bool full, bool helmet) {
  Canvas c(24, 24);
  const int top = helmet ? 6 : 0;
  if (helmet) c.Fill(8, 0, 8, 5);
  if (full) {
    c.Fill(2, top, 20, 24 - top);
  } else {
    c.Frame(2, top, 20, 24 - top, 2, 128);
  }
  return c;
}

enum class FlashPart { Empty, Full, Beam };

Canvas Flashlight(FlashPart part) {
  Canvas c(24, 16);
  switch (part) {
    case FlashPart::Empty: c.Frame(0, 2, 24, 12, 2, 128); break;
    case FlashPart::Full: c.Fill(0, 2, 24, 12); break;
    case FlashPart::Beam:
      for (int x = 0; x < 24; ++x) c.Fill(x, 8 - x / 3, 1, 2 * (x / 3) + 1);
      break;
  }
  return c;
}

// One pain arrow per side: the front and rear ones lie across, the side ones stand up.
Canvas PainArrow(bool across) {
  Canvas c(across ? 48 : 16, across ? 16 : 48);
  c.Fill(0, 0, c.width, c.height);
  return c;
}

// The train's speed setting: a frame with the setting's number.
Canvas TrainSpeed(int n) {
  Canvas c(48, 32);
  c.Frame(0, 0, 48, 32, 2);
  c.CentredText(std::to_string(n), 2);
  return c;
}

SpriteFrame ToFrame(const Canvas &picture) {
  SpriteFrame frame;
  frame.width = picture.width;
  frame.height = picture.height;
  frame.rgba = picture.rgba;
  return frame;
}

std::string MultiFrame(const std::vector<Canvas> &pictures) {
  SpriteFile file;
  for (const Canvas &picture : pictures) file.frames.push_back(ToFrame(picture));
  return EncodeSpriteFile(file);
}

// An uncompressed 32-bit TGA of a picture, rows from the top: the HUD's textures.
std::string Tga(const Canvas &picture) {
  std::string out(18, '\0');
  out[2] = 2;  // true colour
  out[12] = static_cast<char>(picture.width & 0xFF);
  out[13] = static_cast<char>(picture.width >> 8);
  out[14] = static_cast<char>(picture.height & 0xFF);
  out[15] = static_cast<char>(picture.height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // top-down, 8 alpha bits
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    const uint8_t *p = &picture.rgba[i];
    out += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0]), static_cast<char>(p[3])};
  }
  return out;
}

// A corner of the sniper scope's mask: black outside the circle round the corner of the
// picture that faces the screen's middle, clear inside.
Canvas ScopeArc(bool centre_right, bool centre_below) {
  constexpr int kSide = 32;
  Canvas picture(kSide, kSide);
  const int cx = centre_right ? kSide : 0, cy = centre_below ? kSide : 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy >= kSide * kSide) picture.Dot(x, y, 0);
    }
  return picture;
}

// The voice pictures: a speaker in a frame, inside every talking player's label and, larger,
// as the talk icon while we talk.
Canvas Speaker(int side) {
  Canvas picture(side, side);
  picture.Frame(0, 0, side, side, 2);
  picture.Fill(side / 4, side * 3 / 8, side / 4, side / 4);
  for (int x = 0; x < side / 4; ++x) picture.Fill(side / 2 + x, side * 3 / 8 - x, 1, side / 4 + 2 * x);
  return picture;
}

struct WeaponArt {
  int id;
  const char *name;
  const char *label;
  AmmoIcon ammo;
  bool has_ammo;
  bool scoped;
};

const WeaponArt kWeapons[] = {
    {1, "weapon_p228", "P228", AmmoIcon::Bullet, true, false},
    {3, "weapon_scout", "SCOUT", AmmoIcon::Bullet, true, true},
    {4, "weapon_hegrenade", "HE GRENADE", AmmoIcon::Grenade, true, false},
    {5, "weapon_xm1014", "XM1014", AmmoIcon::Shell, true, false},
    {6, "weapon_c4", "C4", AmmoIcon::Grenade, true, false},
    {7, "weapon_mac10", "MAC10", AmmoIcon::Bullet, true, false},
    {8, "weapon_aug", "AUG", AmmoIcon::Bullet, true, true},
    {9, "weapon_smokegrenade", "SMOKE", AmmoIcon::Grenade, true, false},
    {10, "weapon_elite", "ELITES", AmmoIcon::Bullet, true, false},
    {11, "weapon_fiveseven", "FIVESEVEN", AmmoIcon::Bullet, true, false},
    {12, "weapon_ump45", "UMP45", AmmoIcon::Bullet, true, false},
    {13, "weapon_sg550", "SG550", AmmoIcon::Bullet, true, true},
    {14, "weapon_galil", "GALIL", AmmoIcon::Bullet, true, false},
    {15, "weapon_famas", "FAMAS", AmmoIcon::Bullet, true, false},
    {16, "weapon_usp", "USP", AmmoIcon::Bullet, true, false},
    {17, "weapon_glock18", "GLOCK18", AmmoIcon::Bullet, true, false},
    {18, "weapon_awp", "AWP", AmmoIcon::Bullet, true, true},
    {19, "weapon_mp5navy", "MP5", AmmoIcon::Bullet, true, false},
    {20, "weapon_m249", "M249", AmmoIcon::Bullet, true, false},
    {21, "weapon_m3", "M3", AmmoIcon::Shell, true, false},
    {22, "weapon_m4a1", "M4A1", AmmoIcon::Bullet, true, false},
    {23, "weapon_tmp", "TMP", AmmoIcon::Bullet, true, false},
    {24, "weapon_g3sg1", "G3SG1", AmmoIcon::Bullet, true, true},
    {25, "weapon_flashbang", "FLASHBANG", AmmoIcon::Grenade, true, false},
    {26, "weapon_deagle", "DEAGLE", AmmoIcon::Bullet, true, false},
    {27, "weapon_sg552", "SG552", AmmoIcon::Bullet, true, true},
    {28, "weapon_ak47", "AK47", AmmoIcon::Bullet, true, false},
    {29, "weapon_knife", "KNIFE", AmmoIcon::Bullet, false, false},
    {30, "weapon_p90", "P90", AmmoIcon::Bullet, true, false},
};

// The engine's default sprites: a round white dot (particles, tracers) and the chrome
// pattern of glow shells, bands of grey that repeat across the frame.
Canvas DefaultDot() {
  Canvas picture(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int dx = 2 * x - 7, dy = 2 * y - 7;
      if (dx * dx + dy * dy <= 64) picture.Dot(x, y);
    }
  return picture;
}
Canvas DefaultChrome() {
  Canvas picture(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.Dot(x, y, static_cast<uint8_t>(96 + ((x + y) % 16) * 10));
  return picture;
}

std::map<std::string, std::string> Generate() {
  std::map<std::string, std::string> files;

  // The HUD's own sprites: digits, bucket headers, the selection frame, items and the
  // secondary ammunition icon, all in one frame.
  Atlas hud(256);
  std::vector<client_sprite_t> list;
  for (int d = 0; d < 10; ++d) list.push_back(Record("number_" + std::to_string(d), "640hud1", hud.Place(Digit(d))));
  for (int n = 1; n <= 5; ++n) list.push_back(Record("bucket" + std::to_string(n), "640hud1", hud.Place(Bucket(n))));
  list.push_back(Record("selection", "640hud1", hud.Place(Selection())));
  list.push_back(Record("item_kevlar", "640hud1", hud.Place(Labelled(56, 20, "KEVLAR"))));
  list.push_back(Record("item_assaultsuit", "640hud1", hud.Place(Labelled(56, 20, "SUIT"))));
  list.push_back(Record("item_defuser", "640hud1", hud.Place(Labelled(56, 20, "DEFUSER"))));
  list.push_back(Record("secammo", "640hud1", hud.Place(Labelled(28, 20, "SEC"))));
  files["sprites/640hud1.spr"] = hud.File();

  // The status elements' sprites in a second frame: the health cross, "dmg_bio" and the
  // twelve damage tiles that follow it, the armour pairs, the flashlight, the death
  // notices' icons, the game title's halves and the status icons.
  Atlas status(512);
  list.push_back(Record("cross", "640hud2", status.Place(HealthCross())));
  list.push_back(Record("dmg_bio", "640hud2", status.Place(Labelled(32, 32, "BIO"))));
  for (int tile = 1; tile <= 12; ++tile) {
    list.push_back(
        Record("dmg_" + std::to_string(tile), "640hud2", status.Place(Labelled(32, 32, std::to_string(tile)))));
  }
  list.push_back(Record("suit_empty", "640hud2", status.Place(Suit(false, false))));
  list.push_back(Record("suit_full", "640hud2", status.Place(Suit(true, false))));
  list.push_back(Record("suithelmet_empty", "640hud2", status.Place(Suit(false, true))));
  list.push_back(Record("suithelmet_full", "640hud2", status.Place(Suit(true, true))));
  list.push_back(Record("flash_empty", "640hud2", status.Place(Flashlight(FlashPart::Empty))));
  list.push_back(Record("flash_full", "640hud2", status.Place(Flashlight(FlashPart::Full))));
  list.push_back(Record("flash_beam", "640hud2", status.Place(Flashlight(FlashPart::Beam))));
  list.push_back(Record("d_skull", "640hud2", status.Place(Labelled(48, 16, "SKULL"))));
  list.push_back(Record("d_headshot", "640hud2", status.Place(Labelled(16, 16, "H"))));
  list.push_back(Record("d_grenade", "640hud2", status.Place(Labelled(64, 16, "GRENADE"))));
  for (const WeaponArt &weapon : kWeapons) {
    const std::string icon = std::string("d_") + (weapon.name + 7);  // "weapon_" left out
    list.push_back(Record(icon, "640hud2", status.Place(Labelled(64, 16, weapon.label))));
  }
  list.push_back(Record("title_dask", "640hud2", status.Place(Labelled(64, 32, "B"))));
  list.push_back(Record("title_vorl", "640hud2", status.Place(Labelled(96, 32, "MARK"))));
  list.push_back(Record("buyzone", "640hud2", status.Place(Labelled(32, 24, "BUY"))));
  list.push_back(Record("c4", "640hud2", status.Place(Labelled(32, 24, "C4"))));
  files["sprites/640hud2.spr"] = status.File();

  // The match HUD's sprites in a third frame: the radar's two backgrounds, the money's
  // dollar and change signs, the round clock's stopwatch and a scenario icon.
  Atlas match(256);
  list.push_back(Record("radar", "640hud3", match.Place(RadarDisc(false))));
  list.push_back(Record("radaropaque", "640hud3", match.Place(RadarDisc(true))));
  list.push_back(Record("dollar", "640hud3", match.Place(Glyph24("$"))));
  list.push_back(Record("plus", "640hud3", match.Place(Glyph24("+"))));
  list.push_back(Record("minus", "640hud3", match.Place(Glyph24("-"))));
  list.push_back(Record("stopwatch", "640hud3", match.Place(Stopwatch())));
  list.push_back(Record("hostage", "640hud3", match.Place(Labelled(32, 32, "HOST"))));
  files["sprites/640hud3.spr"] = match.File();
  files["sprites/hud.txt"] = EncodeSpriteList(list);

  // Sprites the elements load by file: the pain arrows (front, right, rear, left) and the
  // train's five speed settings.
  files["sprites/640_pain.spr"] = MultiFrame({PainArrow(true), PainArrow(false), PainArrow(true), PainArrow(false)});
  std::vector<Canvas> train;
  for (int n = 1; n <= 5; ++n) train.push_back(TrainSpeed(n));
  files["sprites/640_train.spr"] = MultiFrame(train);
  // The speaker floated above the head of a player who talks, and the voice HUD's
  // textures (not sprites, but the same pictures).
  files["sprites/voiceicon.spr"] = MultiFrame({Speaker(32)});
  files["gfx/mgui/icntlk_pl.tga"] = Tga(Speaker(32));
  files["gfx/mgui/speaker4.tga"] = Tga(Speaker(16));
  // The sniper scope's four corners, top left, top right, bottom right, bottom left.
  files["sprites/scope_arc_nw.tga"] = Tga(ScopeArc(true, true));
  files["sprites/scope_arc_ne.tga"] = Tga(ScopeArc(false, true));
  files["sprites/scope_arc.tga"] = Tga(ScopeArc(false, false));
  files["sprites/scope_arc_sw.tga"] = Tga(ScopeArc(true, false));
  files[kDotSpritePath] = MultiFrame({DefaultDot()});
  files[kChromeSpritePath] = MultiFrame({DefaultChrome()});
  // A plain white frame for beams that take their whole colour from the beam.
  Canvas white(16, 16);
  white.Fill(0, 0, 16, 16);
  files["sprites/white.spr"] = MultiFrame({white});

  // The weather's sprites: a filled square per frame (the splash and the wind puff
  // animate through four).
  auto Solid = [](int side) {
    Canvas c(side, side);
    c.Fill(0, 0, side, side, 255);
    return c;
  };
  const std::vector<Canvas> four = {Solid(16), Solid(16), Solid(16), Solid(16)};
  files["sprites/effects/rain.spr"] = MultiFrame({Solid(8)});
  files["sprites/effects/ripple.spr"] = MultiFrame({Solid(16)});
  files["sprites/effects/snowflake.spr"] = MultiFrame({Solid(8)});
  files["sprites/gas_puff_01.spr"] = MultiFrame(four);
  files["sprites/wsplash3.spr"] = MultiFrame(four);

  // Ammunition icons and crosshairs, shared by the weapon lists.
  Atlas shared(256);
  const wrect_t ammo[3] = {shared.Place(Ammo(AmmoIcon::Bullet)), shared.Place(Ammo(AmmoIcon::Shell)),
                           shared.Place(Ammo(AmmoIcon::Grenade))};
  const wrect_t cross = shared.Place(Cross(24, 3));
  const wrect_t reticle = shared.Place(Reticle());
  files["sprites/640hud_shared.spr"] = shared.File();

  // One file and one list per weapon: the plain and the highlighted picture.
  for (const WeaponArt &weapon : kWeapons) {
    const std::string file = std::string("640") + (weapon.name + 7);  // "weapon_" left out
    Atlas pictures(kWeaponWidth);
    const wrect_t plain = pictures.Place(WeaponPicture(weapon.label, false));
    const wrect_t active = pictures.Place(WeaponPicture(weapon.label, true));
    files["sprites/" + file + ".spr"] = pictures.File();

    std::vector<client_sprite_t> records = {
        Record("weapon", file, plain),
        Record("weapon_s", file, active),
        Record("crosshair", "640hud_shared", cross),
        Record("autoaim", "640hud_shared", cross),
    };
    if (weapon.has_ammo) records.push_back(Record("ammo", "640hud_shared", ammo[static_cast<int>(weapon.ammo)]));
    if (weapon.scoped) records.push_back(Record("zoom", "640hud_shared", reticle));
    files["sprites/" + std::string(weapon.name) + ".txt"] = EncodeSpriteList(records);
  }
  return files;
}

}  // namespace

const std::map<std::string, std::string> &GeneratedFiles() {
  static const std::map<std::string, std::string> files = Generate();
  return files;
}

const char *GeneratedWeaponName(int id) {
  for (const WeaponArt &weapon : kWeapons) {
    if (weapon.id == id) return weapon.name;
  }
  return nullptr;
}

namespace {

SpriteFrame SolidFrame(uint8_t r, uint8_t g, uint8_t b) {
  constexpr int kSide = 16;
  SpriteFrame frame;
  frame.width = frame.height = kSide;
  for (int i = 0; i < kSide * kSide; ++i) frame.rgba.insert(frame.rgba.end(), {r, g, b, 255});
  return frame;
}

SpriteFile SpriteModel(const std::string &name) {
  SpriteFile file;
  if (name == "glow" || name == "upright" || name == "alphatest") {
    file.frames = {SolidFrame(255, 255, 255)};
    file.tex_format = name == "glow" ? SPR_ADDITIVE : name == "alphatest" ? SPR_ALPHTEST : SPR_NORMAL;
    if (name == "upright") file.type = SPR_FWD_PARALLEL_UPRIGHT;
  } else if (name == "pair") {
    file.frames = {SolidFrame(255, 0, 0), SolidFrame(0, 0, 255)};
    file.tex_format = SPR_ADDITIVE;
  } else if (name == "group") {
    file.frames = {SolidFrame(255, 0, 0), SolidFrame(0, 255, 0), SolidFrame(0, 0, 255)};
    file.entries = {SpriteEntry{SPR_GROUP, 0, 3, {0.1f, 0.2f, 0.3f}}};
  } else {
    // "angled": one angled set; "angledpair": two alike, additive, which the renderer
    // cross-fades and so picks their index itself.
    const int sets = name == "angledpair" ? 2 : 1;
    for (int set = 0; set < sets; ++set) {
      for (int i = 0; i < kAngledSetFrames; ++i) {
        uint8_t rgb[3];
        AngledColour(i, rgb);
        file.frames.push_back(SolidFrame(rgb[0], rgb[1], rgb[2]));
      }
      file.entries.push_back(SpriteEntry{SPR_ANGLED, set * kAngledSetFrames, kAngledSetFrames, {}});
    }
    if (sets == 2) file.tex_format = SPR_ADDITIVE;
    file.facecull = SPR_CULL_FRONT;
  }
  return file;
}

}  // namespace

std::vector<std::string> SpritePresetNames() {
  return {"glow", "upright", "pair", "group", "angled", "angledpair", "alphatest"};
}

std::optional<std::string> SpritePreset(const std::string &name) {
  const std::vector<std::string> names = SpritePresetNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
  return EncodeSpriteFile(SpriteModel(name));
}

void AngledColour(int i, uint8_t rgb[3]) {
  static constexpr uint8_t kColours[kAngledSetFrames][3] = {
      {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}, {128, 64, 0},
  };
  std::memcpy(rgb, kColours[i & 7], 3);
}

}  // namespace host::sprites
