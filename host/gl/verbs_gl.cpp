// Scenario verbs of the GL renderer: "load glrender" binds it on a real GL context
// ("window W H" and "cmdline ARGS..." first set the window and the command line); "fill",
// "pic" and "tri ..." drive the 2D and triangle entries the way the engine's HUD code
// does. Its swapped frames are the screen that "screenshot" saves and "expect pixel"
// looks at.
#include <string>

#include "host/core/picture.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "host/ref/engine_tri.h"
#include "host/ref/verbs_ref.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Binds the named library with the GL host's setup from gl::Setup; the "glrender" loader at the
// end of the file registers it.
void LoadGL(Run &run, const std::string &library) { LoadRenderer(run, library, gl::Setup()); }

// Collects every argument as text, in order, and hands the whole list to gl::SetCommandLine in one
// call. With no arguments, an empty list is handed over.
void CommandLine(Run &run, const Args &args) {
  std::vector<std::string> words;
  for (size_t i = 0; i < args.Size(); ++i) words.push_back(args.Text(i));
  gl::SetCommandLine(std::move(words));
}
const VerbRegistrar kCmdline("cmdline", "cmdline ARGS...", CommandLine);

// The screen shows the swapped frame opaque, whatever alpha the blending left in it; so
// do its screenshots.
const Picture *GLScreen() {
  // shown is an opaque copy of the last swapped frame. It is rebuilt only after a new swap or a
  // change of size, so repeated screen reads between swaps copy nothing.
  static Picture shown;
  static size_t shown_swap = 0;
  const Picture &frame = gl::LastFrame();
  // A width of zero or less means nothing has been swapped yet, so there is no screen to show.
  if (frame.width <= 0) return nullptr;
  if (shown_swap != gl::SwapCount() || shown.width != frame.width || shown.height != frame.height) {
    shown = frame;
    // In RGBA the alpha byte of each pixel sits at index 3 within its group of four. For a 2x1
    // frame of 8 bytes, indices 3 and 7 are set to 255.
    for (size_t i = 3; i < shown.rgba.size(); i += 4) shown.rgba[i] = 255;
    shown_swap = gl::SwapCount();
  }
  return &shown;
}

// Reads argument i and accepts only 0 to 255. The message counts arguments from 1, so i = 4
// reports "argument 5".
uint8_t Byte(const Args &args, size_t i) {
  const long long v = args.Integer(i);
  if (v < 0 || v > 255) throw BadInput{"argument " + std::to_string(i + 1) + " must be 0 to 255"};
  return static_cast<uint8_t>(v);
}

void Fill(Run &run, const Args &args) {
  // Takes eight arguments, X Y W H R G B A, and an optional ninth, the render mode; without it the
  // mode is kRenderTransTexture.
  args.ExpectBetween(8, 9);
  const Renderer &r = BoundRenderer();
  const int mode = args.Size() == 9 ? static_cast<int>(args.Integer(8)) : kRenderTransTexture;
  r.funcs.FillRGBA(mode, static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)),
                   static_cast<float>(args.Float(2)), static_cast<float>(args.Float(3)), Byte(args, 4), Byte(args, 5),
                   Byte(args, 6), Byte(args, 7));
}
const VerbRegistrar kFill("fill", "fill X Y W H R G B A [RENDERMODE]", Fill);

void Pic(Run &run, const Args &args) {
  if (args.Size() != 5 && args.Size() != 9) args.BadUsage();
  const Renderer &r = BoundRenderer();
  int texnum = 0;
  // A string argument is a texture name resolved through the renderer's GL_FindTexture; a number
  // is used as the texture number as it stands.
  if (args.At(4).kind == Token::Kind::String) {
    texnum = r.funcs.GL_FindTexture(args.Text(4).c_str());
  } else {
    texnum = static_cast<int>(args.Integer(4));
  }
  // By default the coordinates cover the whole texture, from (0,0) to (1,1). With nine arguments,
  // arguments 5 to 8 give S1 T1 S2 T2 instead.
  float st[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  if (args.Size() == 9)
    for (int i = 0; i < 4; ++i) st[i] = static_cast<float>(args.Float(5 + i));
  r.funcs.R_DrawStretchPic(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)),
                           static_cast<float>(args.Float(2)), static_cast<float>(args.Float(3)), st[0], st[1], st[2],
                           st[3], texnum);
}
const VerbRegistrar kPic("pic", "pic X Y W H TEXTURE [S1 T1 S2 T2]", Pic);

// The triangle verbs go through the engine's triangle table, as the engine's HUD code
// does.
const triangleapi_t &Triangles() {
  // BoundRenderer is called only for its own checks; the table comes from EngineTriangles. A null
  // table becomes BadInput.
  BoundRenderer();
  const triangleapi_t *tri = EngineTriangles();
  if (tri == nullptr) throw BadInput{"no renderer is loaded; \"load\" one first"};
  return *tri;
}

void TriMode(Run &run, const Args &args) {
  args.ExpectCount(1);
  Triangles().RenderMode(static_cast<int>(args.Integer(0)));
}
const VerbRegistrar kTriMode("tri mode", "tri mode RENDERMODE", TriMode);
void TriBeginVerb(Run &run, const Args &args) {
  args.ExpectCount(1);
  Triangles().Begin(static_cast<int>(args.Integer(0)));
}
const VerbRegistrar kTriBegin("tri begin", "tri begin PRIMITIVE", TriBeginVerb);
void TriEndVerb(Run &run, const Args &args) {
  args.ExpectCount(0);
  Triangles().End();
}
const VerbRegistrar kTriEnd("tri end", "tri end", TriEndVerb);
void TriColor(Run &run, const Args &args) {
  args.ExpectCount(4);
  // Triangles() is called only for its checks; the colour goes through EngineTriColor4f, not
  // through a table entry.
  Triangles();
  EngineTriColor4f(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)),
                   static_cast<float>(args.Float(2)), static_cast<float>(args.Float(3)));
}
const VerbRegistrar kTriColor("tri color", "tri color R G B A", TriColor);
void TriBrightness(Run &run, const Args &args) {
  args.ExpectCount(1);
  Triangles();
  EngineTriBrightness(static_cast<float>(args.Float(0)));
}
const VerbRegistrar kTriBrightness("tri brightness", "tri brightness B", TriBrightness);
void TriTexCoord(Run &run, const Args &args) {
  args.ExpectCount(2);
  const triangleapi_t &tri = Triangles();
  // An empty TexCoord2f slot is reported as a Failure of the renderer, not as bad input.
  if (tri.TexCoord2f == nullptr) throw Failure{"the renderer left TexCoord2f empty"};
  tri.TexCoord2f(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)));
}
const VerbRegistrar kTriTexCoord("tri texcoord", "tri texcoord S T", TriTexCoord);
void TriVertex(Run &run, const Args &args) {
  args.ExpectCount(3);
  Triangles().Vertex3f(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)),
                       static_cast<float>(args.Float(2)));
}
const VerbRegistrar kTriVertex("tri vertex", "tri vertex X Y Z", TriVertex);
void TriCull(Run &run, const Args &args) {
  args.ExpectCount(1);
  // The style number is cast to TRICULLSTYLE as given.
  Triangles().CullFace(static_cast<TRICULLSTYLE>(args.Integer(0)));
}
const VerbRegistrar kTriCull("tri cull", "tri cull STYLE", TriCull);

const LoaderRegistrar kLoadGL("glrender", LoadGL);
// Makes GLScreen the source of the screen that "screenshot" saves and "expect pixel" reads.
const ScreenRegistrar kGLScreen(0, GLScreen);

}  // namespace

}  // namespace host::scenario
