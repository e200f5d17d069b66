/*
 * Builds the table of engine services a GL renderer calls, and the steps that bind that renderer.
 * ServeGL starts from the host/ref table and fills it with several things: this file's parameter
 * query, command-line search and video slots, the image services, the world's services and the
 * studio bindings. It also keeps the renderer's own table so R_Init_Video can hand its context
 * callbacks to OpenVideo. Shared state lives in g_side and in the lazily built ParameterBlocks.
 * Setup() fixes the order: cvars and the table at bind, then the special textures and studio
 * attachment, and finally the renderer table is cleared on unbind.
 */
#include "host/gl/gl_engine.h"

#include <array>
#include <cstdint>
#include <memory>

#include "host/core/engine.h"
#include "host/decals/studio_decal_hooks.h"
#include "host/gl/gl_images.h"
#include "host/gl/gl_video.h"
#include "host/ref/ref_engine.h"
#include "host/ref/ref_slots.h"
#include "host/studio/studio_ref_services.h"
#include "host/studio/studio_renderer_binding.h"
#include "host/world/world_scene.h"

namespace host::gl {

namespace {

// Host-side settings the served functions read when they are called. The exception is draw_funcs,
// which is copied into the table only when ServeGL runs, so a later SetDrawFuncs does not change a
// table that is already built.
struct EngineSide {
  std::vector<std::string> command_line;
  std::set<std::string> omitted;
  // What EngineGetParm answers for PARM_CONNSTATE until SetConnectionState changes it.
  int connection_state = ca_disconnected;
  render_interface_t *draw_funcs = decals::ClientDrawHooks();
  // Null until ServeGL stores it, and set back to null by Setup's unbind step. R_Init_Video
  // refuses to open video while it is null.
  const ref_interface_t *funcs = nullptr;  // the renderer whose context slots the video calls
};

EngineSide g_side;

// The tables the renderer reads: palette and gamma; the scene's state blocks (client,
// host, world, movement, light styles, dynamic lights, view model) are the world area's.
struct ParameterBlocks {
  std::array<uint8_t, 768> palette{};
  std::array<uint8_t, 256> texgamma{};
  std::array<uint16_t, 1024> lightgamma{};
  std::array<uint16_t, 1024> screengamma{};
  std::array<uint16_t, 1024> lineargamma{};
  bool custom_palette = false;  // Image_CustomPalette

  // Every table starts as identity: palette entry i is grey (i,i,i), and each gamma table maps i
  // to i (e.g. lightgamma[700] == 700). The renderer therefore sees no correction until a caller
  // changes an entry.
  ParameterBlocks() {
    for (int i = 0; i < 256; ++i) {
      palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i);
      texgamma[i] = static_cast<uint8_t>(i);
    }
    for (int i = 0; i < 1024; ++i) {
      lightgamma[i] = static_cast<uint16_t>(i);
      screengamma[i] = static_cast<uint16_t>(i);
      lineargamma[i] = static_cast<uint16_t>(i);
    }
  }
};

// A function-local static, built on first use and never moved. The array pointers that
// EngineGetParm hands out therefore stay valid, and later edits through SetPaletteEntry show
// through them.
ParameterBlocks &Blocks() {
  static ParameterBlocks blocks;
  return blocks;
}

// The engine's variables the renderer binds to, with the engine's defaults.
const std::pair<const char *, const char *> kEngineCvars[] = {
    {"gamma", "2.5"},         {"brightness", "0.0"},      {"lightgamma", "2.5"},
    {"direct", "0.9"},        {"r_showtextures", "0"},    {"r_showtextures_zoom", "0"},
    {"r_speeds", "0"},        {"r_fullbright", "0"},      {"r_norefresh", "0"},
    {"r_lightmap", "0"},      {"r_dynamic", "1"},         {"r_drawentities", "1"},
    {"r_decals", "4096"},     {"r_showhull", "0"},        {"gl_vsync", "0"},
    {"gl_clear", "0"},        {"cl_himodels", "0"},       {"cl_lightstyle_lerping", "0"},
    {"tracerred", "0.8"},     {"tracergreen", "0.8"},     {"tracerblue", "0.4"},
    {"traceralpha", "0.5"},   {"r_sprite_lerping", "1"},  {"r_sprite_lighting", "1"},
    {"r_drawviewmodel", "1"}, {"r_glowshellfreq", "2.2"}, {"host_allow_materials", "0"},
    {"r_pvs_radius", "8"},    {"gl_msaa_samples", "0"},
};

}  // namespace

void SetCustomPalette(bool custom) { Blocks().custom_palette = custom; }

namespace {
// Served to the renderer; reads the flag at each call, so SetCustomPalette takes effect without
// re-serving.
qboolean Image_CustomPalette() { return Blocks().custom_palette; }
}  // namespace

// Indices outside 0..255 are ignored. Entry 5, for example, writes bytes 15, 16 and 17 of the
// 768-byte palette the renderer reads through PARM_GET_PALETTE_PTR.
void SetPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 0 || index > 255) return;
  uint8_t *entry = &Blocks().palette[static_cast<size_t>(index) * 3];
  entry[0] = r;
  entry[1] = g;
  entry[2] = b;
}

namespace {

// The world's state blocks come first: any parm for which world::StateBlock gives a non-null
// pointer returns that pointer as an integer, and only the rest reach the switch. The arg is not
// used, and unknown parms answer 0.
intptr_t EngineGetParm(int parm, int arg) {
  if (void *block = world::StateBlock(parm)) return reinterpret_cast<intptr_t>(block);
  ParameterBlocks &b = Blocks();
  switch (parm) {
    case PARM_LIGHTMAPS_REBUILDABLE: return 1;
    case PARM_GET_PALETTE_PTR: return reinterpret_cast<intptr_t>(b.palette.data());
    case PARM_GET_TEXGAMMATABLE_PTR: return reinterpret_cast<intptr_t>(b.texgamma.data());
    case PARM_GET_LIGHTGAMMATABLE_PTR: return reinterpret_cast<intptr_t>(b.lightgamma.data());
    case PARM_GET_SCREENGAMMATABLE_PTR: return reinterpret_cast<intptr_t>(b.screengamma.data());
    case PARM_GET_LINEARGAMMATABLE_PTR: return reinterpret_cast<intptr_t>(b.lineargamma.data());
    case PARM_CONNSTATE: return g_side.connection_state;
    case PARM_WATER_LEVEL: return world::WaterLevel();
    case PARM_DEV_OVERVIEW: return world::Scene().dev_overview;
    // Counts as single-player when maxclients is 1 or less, so 0 also answers 1.
    case PARM_SINGLEPLAYER_GAME: return world::Scene().client.maxclients <= 1 ? 1 : 0;
    default: return 0;
  }
}

// Returns the 1-based position of an exact, case-sensitive match; 0 means absent or a null flag.
// With {"-gldebug", "-minshaders"}, "-minshaders" gives 2.
int Sys_CheckParm(const char *flag) {
  if (flag == nullptr) return 0;
  for (size_t i = 0; i < g_side.command_line.size(); ++i) {
    if (g_side.command_line[i] == flag) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Only the GL API is served, and only after ServeGL has stored a renderer table. The renderer's
// attribute setup, extension init and extension clear routines go to OpenVideo, which calls them
// per context attempt, on success and at close.
qboolean R_Init_Video(ref_graphic_apis_t type) {
  if (type != REF_GL || g_side.funcs == nullptr) return false;
  ContextCallbacks callbacks;
  callbacks.setup_attributes = g_side.funcs->GL_SetupAttributes;
  callbacks.init_extensions = g_side.funcs->GL_InitExtensions;
  callbacks.clear_extensions = g_side.funcs->GL_ClearExtensions;
  return OpenVideo(callbacks, WindowWidth(), WindowHeight()) ? 1 : 0;
}

void R_Free_Video() { CloseVideo(); }

int GL_SetAttribute(int attr, int value) { return SetAttribute(attr, value); }

int GL_GetAttribute(int attr, int *value) { return GetAttribute(attr, value); }

void *GL_GetProcAddress(const char *name) { return GetProcAddress(name); }

void GL_SwapBuffers() { SwapBuffers(); }

// Nothing to do between frames here; the slot is filled so the renderer has a function to call.
void CL_ExtraUpdate() {}

}  // namespace

void SetCommandLine(std::vector<std::string> args) { g_side.command_line = std::move(args); }

// Replaces the whole set rather than merging; it applies to the next RegisterEngineCvars call.
void OmitEngineCvars(std::set<std::string> names) { g_side.omitted = std::move(names); }

// Creates each listed variable through cvars.Get with its default and flags 0, skipping any name
// in the omitted set.
void RegisterEngineCvars() {
  for (const auto &[name, value] : kEngineCvars) {
    if (g_side.omitted.count(name) != 0) continue;
    Engine().cvars.Get(name, value, 0, "");
  }
}

void SetConnectionState(int state) { g_side.connection_state = state; }
void SetDrawFuncs(render_interface_t *funcs) { g_side.draw_funcs = funcs; }

// funcs is stored first because R_Init_Video reads it. World and studio services are served after
// the GL and image slots, and drawFuncs takes whatever hooks g_side holds at this moment.
void ServeGL(ref_api_t &table, const ref_interface_t *funcs) {
  g_side.funcs = funcs;
  Serve<&ref_api_t::EngineGetParm, EngineGetParm>(table);
  Serve<&ref_api_t::Sys_CheckParm, Sys_CheckParm>(table);
  Serve<&ref_api_t::CL_ExtraUpdate, CL_ExtraUpdate>(table);
  Serve<&ref_api_t::R_Init_Video, R_Init_Video>(table);
  Serve<&ref_api_t::R_Free_Video, R_Free_Video>(table);
  Serve<&ref_api_t::GL_SetAttribute, GL_SetAttribute>(table);
  Serve<&ref_api_t::GL_GetAttribute, GL_GetAttribute>(table);
  Serve<&ref_api_t::GL_GetProcAddress, GL_GetProcAddress>(table);
  Serve<&ref_api_t::GL_SwapBuffers, GL_SwapBuffers>(table);
  Serve<&ref_api_t::FS_LoadImage, FS_LoadImage>(table);
  Serve<&ref_api_t::FS_SaveImage, FS_SaveImage>(table);
  Serve<&ref_api_t::Image_SetMDLPointer, Image_SetMDLPointer>(table);
  Serve<&ref_api_t::FS_CopyImage, FS_CopyImage>(table);
  Serve<&ref_api_t::FS_FreeImage, FS_FreeImage>(table);
  Serve<&ref_api_t::Image_Process, Image_Process>(table);
  Serve<&ref_api_t::Image_CustomPalette, Image_CustomPalette>(table);
  Serve<&ref_api_t::Image_GetPFDesc, Image_GetPFDesc>(table);
  Serve<&ref_api_t::Image_CalcImageSize, Image_CalcImageSize>(table);
  world::ServeWorld(table);
  ServeStudioToRenderer(table);
  table.drawFuncs = g_side.draw_funcs;
}

// Overlays the GL slots on a fresh host/ref table and returns the result by value.
ref_api_t MakeGLEngineTable(const ref_interface_t *funcs) {
  ref_api_t table = MakeRefEngineTable();
  ServeGL(table, funcs);
  return table;
}

// Three steps kept in a function-local static. The first registers cvars and serves
// renderer.engine pointing at renderer.funcs. The second makes the special textures and attaches
// the studio renderer. The last forgets the renderer table, so R_Init_Video refuses until the next
// bind, and detaches the studio renderer.
const RendererSetup &Setup() {
  static const RendererSetup setup{
      [](Renderer &renderer) {
        RegisterEngineCvars();
        ServeGL(renderer.engine, &renderer.funcs);
      },
      [](Renderer &renderer) {
        CreateSpecialTextures();
        AttachStudioRenderer(&renderer.funcs);
      },
      [] {
        g_side.funcs = nullptr;
        DetachStudioRenderer();
      },
  };
  return setup;
}

// Presents a linked GetRefAPI as a library named "glrender" exporting that one symbol, so
// BindRenderer handles it the same way as a loaded one.
BindResult BindLinked(REFAPI get_ref_api) {
  return BindRenderer(Library::Linked("glrender", {{"GetRefAPI", reinterpret_cast<void *>(get_ref_api)}}), Setup());
}

void CreateSpecialTextures() {
  Renderer *renderer = CurrentRenderer();
  // Does nothing when there is no current renderer or it has no GL_CreateTexture.
  if (renderer == nullptr || renderer->funcs.GL_CreateTexture == nullptr) return;
  const ref_interface_t &f = renderer->funcs;

  // A checkerboard that stands out where a texture is missing.
  std::vector<uint8_t> checker(16 * 16 * 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint8_t *p = &checker[(y * 16 + x) * 4];
      // Blocks of 8x8 alternate: an odd (x/8)^(y/8) gives black, otherwise red and blue at full,
      // green 0. For example, x=9, y=2 gives 1^0 = 1, which is black.
      const bool dark = ((x / 8) ^ (y / 8)) & 1;
      p[0] = dark ? 0 : 255;
      p[1] = 0;
      p[2] = dark ? 0 : 255;
      p[3] = 255;
    }
  }
  f.GL_CreateTexture("*default", 16, 16, checker.data(), TF_COLORMAP);

  auto solid = [&](const char *name, uint8_t value) {
    // A 4x4 image filled with value, after which every fourth byte (alpha) is set to 255; "*gray"
    // is (127,127,127,255).
    std::vector<uint8_t> pixels(4 * 4 * 4, value);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    f.GL_CreateTexture(name, 4, 4, pixels.data(), static_cast<texFlags_t>(TF_COLORMAP | TF_NOMIPMAP));
  };
  solid("*white", 255);
  solid("*gray", 127);
  solid("*black", 0);

  // A soft round dot for particles: white, alpha falling off from the centre.
  std::vector<uint8_t> dot(8 * 8 * 4);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint8_t *p = &dot[(y * 8 + x) * 4];
      // The centre is at 3.5 so the 8 pixels are symmetric. Alpha is 255*(1 - d²/16) inside radius
      // 4 and 0 outside: pixel (3,3) has d² = 0.5 and alpha 247, while corner (0,0) has d² = 24.5
      // and alpha 0.
      const float dx = x - 3.5f, dy = y - 3.5f;
      const float d2 = dx * dx + dy * dy;
      p[0] = p[1] = p[2] = 255;
      p[3] = d2 < 16.0f ? static_cast<uint8_t>(255.0f * (1.0f - d2 / 16.0f)) : 0;
    }
  }
  f.GL_CreateTexture("*particle", 8, 8, dot.data(), static_cast<texFlags_t>(TF_CLAMP | TF_HAS_ALPHA));
}

}  // namespace host::gl
