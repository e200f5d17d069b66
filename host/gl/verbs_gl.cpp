// Scenario verbs of the GL renderer: "load glrender" binds it on a real GL context
// ("window W H" and "cmdline ARGS..." first set the window and the command line);
// "call NAME ARGS..." reaches its slots; "fill", "pic" and "tri ..." drive the 2D and
// triangle entries the way the engine's HUD code does; "screenshot FILE.png" saves the
// picture of the last GL_SwapBuffers and "expect pixel X Y R G B A" checks one of it.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/gl/gl_engine.h"
#include "host/gl/gl_images.h"
#include "host/gl/gl_video.h"
#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "host/ref/ref_slots.h"
#include "host/scenario/ref_call.h"
#include "host/scenario/slot_call.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {


gl::GLRenderer &Bound() {
  gl::GLRenderer *renderer = gl::CurrentGLRenderer();
  if (renderer == nullptr) throw BadInput{"no GL renderer is loaded; \"load glrender\" first"};
  renderer->globals.developer = Engine().Developer() != 0;
  return *renderer;
}

void LoadGL(Run &run, const Args &args) {
  args.ExpectCount(0, "load glrender");
  if (gl::CurrentGLRenderer() != nullptr) throw BadInput{"a GL renderer is loaded already"};
  const gl::GLBindResult bound = gl::BindGLRenderer("glrender");
  if (!bound.loaded) throw BadInput{bound.error};
  if (bound.version != REF_API_VERSION) throw Failure{"glrender: " + bound.error};
  run.Say("GetRefAPI(" + std::to_string(REF_API_VERSION) + ") = " + std::to_string(bound.version));
  run.Say("R_Init = " + std::to_string(bound.init));
}

void Window(Run &run, const Args &args) {
  args.ExpectCount(2, "window WIDTH HEIGHT");
  const long long w = args.Integer(0), h = args.Integer(1);
  if (w < 1 || h < 1 || w > 4096 || h > 4096) throw BadInput{"window sizes are 1 to 4096"};
  gl::SetWindowSize(static_cast<int>(w), static_cast<int>(h));
}

void CommandLine(Run &run, const Args &args) {
  std::vector<std::string> words;
  for (size_t i = 0; i < args.Size(); ++i) words.push_back(args.Text(i));
  gl::SetCommandLine(std::move(words));
}

bool CallGL(Run &run, const std::string &name, const Args &args) {
  const int slot = RefInterfaceSlot(name);
  gl::GLRenderer *renderer = gl::CurrentGLRenderer();
  if (slot < 0 || renderer == nullptr) return false;
  renderer->globals.developer = Engine().Developer() != 0;
  CallRefInterfaceSlot(renderer->funcs, slot, renderer->name, run, args);
  return true;
}

uint8_t Byte(const Args &args, size_t i) {
  const long long v = args.Integer(i);
  if (v < 0 || v > 255) throw BadInput{"argument " + std::to_string(i + 1) + " must be 0 to 255"};
  return static_cast<uint8_t>(v);
}

void Fill(Run &run, const Args &args) {
  if (args.Size() != 8 && args.Size() != 9) throw BadInput{"usage: fill X Y W H R G B A [RENDERMODE]"};
  gl::GLRenderer &r = Bound();
  const int mode = args.Size() == 9 ? static_cast<int>(args.Integer(8)) : kRenderTransTexture;
  r.funcs.FillRGBA(mode, static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)),
                   static_cast<float>(args.Float(2)), static_cast<float>(args.Float(3)), Byte(args, 4), Byte(args, 5),
                   Byte(args, 6), Byte(args, 7));
}

void Pic(Run &run, const Args &args) {
  if (args.Size() != 5 && args.Size() != 9) throw BadInput{"usage: pic X Y W H TEXTURE [S1 T1 S2 T2]"};
  gl::GLRenderer &r = Bound();
  int texnum = 0;
  if (args.At(4).kind == Token::Kind::String) {
    texnum = r.funcs.GL_FindTexture(args.Text(4).c_str());
  } else {
    texnum = static_cast<int>(args.Integer(4));
  }
  float st[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  if (args.Size() == 9)
    for (int i = 0; i < 4; ++i) st[i] = static_cast<float>(args.Float(5 + i));
  r.funcs.R_DrawStretchPic(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)),
                           static_cast<float>(args.Float(2)), static_cast<float>(args.Float(3)), st[0], st[1], st[2],
                           st[3], texnum);
}

// The engine's triangle table keeps the last colour for its brightness entry.
float g_tri_color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void TriMode(Run &run, const Args &args) {
  args.ExpectCount(1, "tri mode RENDERMODE");
  Bound().funcs.TriRenderMode(static_cast<int>(args.Integer(0)));
}
void TriBeginVerb(Run &run, const Args &args) {
  args.ExpectCount(1, "tri begin PRIMITIVE");
  Bound().funcs.Begin(static_cast<int>(args.Integer(0)));
}
void TriEndVerb(Run &run, const Args &args) {
  args.ExpectCount(0, "tri end");
  Bound().funcs.End();
}
void TriColor(Run &run, const Args &args) {
  args.ExpectCount(4, "tri color R G B A");
  for (int i = 0; i < 4; ++i) g_tri_color[i] = static_cast<float>(args.Float(i));
  Bound().funcs.Color4f(g_tri_color[0], g_tri_color[1], g_tri_color[2], g_tri_color[3]);
}
void TriBrightness(Run &run, const Args &args) {
  args.ExpectCount(1, "tri brightness B");
  const float b = static_cast<float>(args.Float(0));
  Bound().funcs.Color4f(g_tri_color[0] * b, g_tri_color[1] * b, g_tri_color[2] * b, g_tri_color[3]);
}
void TriTexCoord(Run &run, const Args &args) {
  args.ExpectCount(2, "tri texcoord S T");
  gl::GLRenderer &r = Bound();
  triangleapi_t tri{};
  r.funcs.R_FillTriAPI(&tri);
  if (tri.TexCoord2f == nullptr) throw Failure{"the renderer left TexCoord2f empty"};
  tri.TexCoord2f(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)));
}
void TriVertex(Run &run, const Args &args) {
  args.ExpectCount(3, "tri vertex X Y Z");
  Bound().funcs.Vertex3f(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)),
                         static_cast<float>(args.Float(2)));
}
void TriCull(Run &run, const Args &args) {
  args.ExpectCount(1, "tri cull STYLE");
  Bound().funcs.CullFace(static_cast<TRICULLSTYLE>(args.Integer(0)));
}

void Screenshot(Run &run, const Args &args) {
  args.ExpectCount(1, "screenshot FILE.png");
  const std::string name = args.Text(0);
  if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0)
    throw BadInput{"a screenshot is a .png file"};
  const std::string path = run.OutputPath(name);
  const gl::Picture &frame = gl::LastFrame();
  if (frame.width == 0) {
    // No GL frame: what the menu drew through the software compositor, as the engine
    // shows it without a GL renderer.
    const auto &menu = MenuHost().compositor;
    if (menu.Width() == 0) throw Failure{"no frame has been swapped yet"};
    std::string error;
    if (!menu.SavePng(path, &error)) throw Failure{"cannot write " + name + ": " + error};
    run.Say("saved " + name + " (" + std::to_string(menu.Width()) + "x" + std::to_string(menu.Height()) + ")");
    return;
  }
  const std::vector<uint8_t> png = gl::EncodePng(frame);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) throw Failure{"cannot write " + name};
  run.Say("saved " + name + " (" + std::to_string(frame.width) + "x" + std::to_string(frame.height) + ")");
}

void ExpectPixel(Run &run, const Args &args) {
  args.ExpectCount(6, "expect pixel X Y R G B A");
  const gl::Picture &frame = gl::LastFrame();
  const int x = static_cast<int>(args.Integer(0)), y = static_cast<int>(args.Integer(1));
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
    throw Failure{"pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the last frame"};
  const auto got = frame.At(x, y);
  std::string text;
  bool same = true;
  for (int i = 0; i < 4; ++i) {
    const int want = Byte(args, 2 + i);
    if (std::abs(want - got[i]) > 2) same = false;
    text += (i ? " " : "") + std::to_string(got[i]);
  }
  if (!same) {
    throw Failure{"pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is (" + text + "), expected (" +
                  std::to_string(args.Integer(2)) + " " + std::to_string(args.Integer(3)) + " " +
                  std::to_string(args.Integer(4)) + " " + std::to_string(args.Integer(5)) + ")"};
  }
}

const VerbRegistrar kLoadGL("load glrender", "load glrender", LoadGL);
const VerbRegistrar kWindow("window", "window WIDTH HEIGHT", Window);
const VerbRegistrar kCmdline("cmdline", "cmdline ARGS...", CommandLine);
const CallTableRegistrar kGLTable("glrender", CallGL);
const VerbRegistrar kFill("fill", "fill X Y W H R G B A [RENDERMODE]", Fill);
const VerbRegistrar kPic("pic", "pic X Y W H TEXTURE [S1 T1 S2 T2]", Pic);
const VerbRegistrar kTriMode("tri mode", "tri mode RENDERMODE", TriMode);
const VerbRegistrar kTriBegin("tri begin", "tri begin PRIMITIVE", TriBeginVerb);
const VerbRegistrar kTriEnd("tri end", "tri end", TriEndVerb);
const VerbRegistrar kTriColor("tri color", "tri color R G B A", TriColor);
const VerbRegistrar kTriBrightness("tri brightness", "tri brightness B", TriBrightness);
const VerbRegistrar kTriTexCoord("tri texcoord", "tri texcoord S T", TriTexCoord);
const VerbRegistrar kTriVertex("tri vertex", "tri vertex X Y Z", TriVertex);
const VerbRegistrar kTriCull("tri cull", "tri cull STYLE", TriCull);
const VerbRegistrar kScreenshot("screenshot", "screenshot FILE.png", Screenshot);
const VerbRegistrar kExpectPixel("expect pixel", "expect pixel X Y R G B A", ExpectPixel);

}  // namespace

}  // namespace host::scenario
