/*
 * Opens an offscreen OpenGL ES context through EGL for the renderer and watches how the renderer
 * uses it. The EGL and GLES libraries are opened at run time and their entry points kept in g_egl.
 * OpenVideo initialises a surfaceless display once. Then, for each safe level, it lets the
 * renderer set attributes (SetAttribute fills g_video.asked) and tries a context with a pbuffer of
 * the window's size. GetProcAddress hands out GL functions; a strict policy can filter them, and
 * names chosen by RecordCalls are routed through counting, optionally timed wrappers. SwapBuffers
 * reads back every frame so LastFrame can return it.
 */
#include "host/gl/gl_video.h"

#include <dlfcn.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/core/engine.h"

namespace host::gl {

namespace {

// GL enumerants the video itself needs; the driver's headers are not used, only its
// libraries, opened at run time.
constexpr unsigned kGlVersion = 0x1F02;
constexpr unsigned kGlRgba = 0x1908;
constexpr unsigned kGlUnsignedByte = 0x1401;
constexpr unsigned kGlFramebuffer = 0x8D40;
constexpr unsigned kGlFramebufferBinding = 0x8CA6;
constexpr unsigned kGlPackAlignment = 0x0D05;
constexpr EGLint kEglNoErrorKhr = 0x31B3;

// A null member means the symbol was not found; LoadLibraries insists on only three of them.
struct Egl {
  void *egl_library = nullptr;
  void *gles_library = nullptr;
  PFNEGLGETPROCADDRESSPROC GetProcAddress = nullptr;
  PFNEGLGETPLATFORMDISPLAYEXTPROC GetPlatformDisplayEXT = nullptr;
  PFNEGLINITIALIZEPROC Initialize = nullptr;
  PFNEGLTERMINATEPROC Terminate = nullptr;
  PFNEGLCHOOSECONFIGPROC ChooseConfig = nullptr;
  PFNEGLGETCONFIGATTRIBPROC GetConfigAttrib = nullptr;
  PFNEGLBINDAPIPROC BindAPI = nullptr;
  PFNEGLCREATECONTEXTPROC CreateContext = nullptr;
  PFNEGLDESTROYCONTEXTPROC DestroyContext = nullptr;
  PFNEGLCREATEPBUFFERSURFACEPROC CreatePbufferSurface = nullptr;
  PFNEGLDESTROYSURFACEPROC DestroySurface = nullptr;
  PFNEGLMAKECURRENTPROC MakeCurrent = nullptr;
  PFNEGLSWAPBUFFERSPROC SwapBuffers = nullptr;
  PFNEGLRELEASETHREADPROC ReleaseThread = nullptr;

  // What the video calls of GL itself.
  const unsigned char *(*glGetString)(unsigned) = nullptr;
  void (*glReadPixels)(int, int, int, int, unsigned, unsigned, void *) = nullptr;
  void (*glGetIntegerv)(unsigned, int *) = nullptr;
  void (*glBindFramebuffer)(unsigned, unsigned) = nullptr;
  void (*glPixelStorei)(unsigned, int) = nullptr;
  void (*glFinish)() = nullptr;
};

Egl g_egl;

// Casts the dlsym result to the slot's function-pointer type; a missing name leaves the slot null.
template <typename T>
void Resolve(void *library, const char *name, T &out) {
  out = reinterpret_cast<T>(dlsym(library, name));
}

// A non-null egl_library marks the work as done, so later calls return true without resolving
// again. Success requires eglGetPlatformDisplayEXT, eglInitialize and eglCreateContext.
bool LoadLibraries() {
  if (g_egl.egl_library != nullptr) return true;
  g_egl.egl_library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  g_egl.gles_library = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (g_egl.egl_library == nullptr || g_egl.gles_library == nullptr) {
    Engine().console.Printf("R_Init_Video: cannot open the EGL and GLES libraries (%s)\n", dlerror());
    return false;
  }
  void *e = g_egl.egl_library;
  Resolve(e, "eglGetProcAddress", g_egl.GetProcAddress);
  Resolve(e, "eglInitialize", g_egl.Initialize);
  Resolve(e, "eglTerminate", g_egl.Terminate);
  Resolve(e, "eglChooseConfig", g_egl.ChooseConfig);
  Resolve(e, "eglGetConfigAttrib", g_egl.GetConfigAttrib);
  Resolve(e, "eglBindAPI", g_egl.BindAPI);
  Resolve(e, "eglCreateContext", g_egl.CreateContext);
  Resolve(e, "eglDestroyContext", g_egl.DestroyContext);
  Resolve(e, "eglCreatePbufferSurface", g_egl.CreatePbufferSurface);
  Resolve(e, "eglDestroySurface", g_egl.DestroySurface);
  Resolve(e, "eglMakeCurrent", g_egl.MakeCurrent);
  Resolve(e, "eglSwapBuffers", g_egl.SwapBuffers);
  Resolve(e, "eglReleaseThread", g_egl.ReleaseThread);
  // eglGetPlatformDisplayEXT is an extension entry point, so it is fetched through
  // eglGetProcAddress rather than dlsym.
  if (g_egl.GetProcAddress != nullptr)
    g_egl.GetPlatformDisplayEXT =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(g_egl.GetProcAddress("eglGetPlatformDisplayEXT"));
  void *g = g_egl.gles_library;
  Resolve(g, "glGetString", g_egl.glGetString);
  Resolve(g, "glReadPixels", g_egl.glReadPixels);
  Resolve(g, "glGetIntegerv", g_egl.glGetIntegerv);
  Resolve(g, "glBindFramebuffer", g_egl.glBindFramebuffer);
  Resolve(g, "glPixelStorei", g_egl.glPixelStorei);
  Resolve(g, "glFinish", g_egl.glFinish);
  return g_egl.GetPlatformDisplayEXT != nullptr && g_egl.Initialize != nullptr && g_egl.CreateContext != nullptr;
}

struct VideoState {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  ContextCallbacks callbacks;
  std::map<int, int> asked;  // attributes of the current attempt
  // One entry per safe level tried in the latest OpenVideo, holding the attributes asked at that
  // level.
  std::vector<Attempt> attempts;
  // TryCreate refuses levels below this without asking the driver, so OpenVideo moves on to higher
  // levels.
  int refuse_below = 0;
  // Pbuffer size, at least 1 in each direction.
  int width = 0, height = 0;
  // The frame read back at the most recent SwapBuffers.
  Picture last_frame;
  size_t swaps = 0;
  double swap_seconds = 0.0;
};

VideoState g_video;

// The value the renderer set for attr in the current attempt, or fallback when it set none.
int Asked(int attr, int fallback) {
  auto it = g_video.asked.find(attr);
  return it == g_video.asked.end() ? fallback : it->second;
}

// One attempt with the attributes the renderer just set; false when the driver refuses.
bool TryCreate(int level) {
  if (level < g_video.refuse_below) return false;
  const int major = Asked(REF_GL_CONTEXT_MAJOR_VERSION, 2);
  std::vector<EGLint> config = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                major >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT};
  // Double buffering and acceleration are not asked of a pbuffer: it honours neither.
  const std::pair<int, EGLint> sizes[] = {
      {REF_GL_RED_SIZE, EGL_RED_SIZE},
      {REF_GL_GREEN_SIZE, EGL_GREEN_SIZE},
      {REF_GL_BLUE_SIZE, EGL_BLUE_SIZE},
      {REF_GL_ALPHA_SIZE, EGL_ALPHA_SIZE},
      {REF_GL_DEPTH_SIZE, EGL_DEPTH_SIZE},
      {REF_GL_STENCIL_SIZE, EGL_STENCIL_SIZE},
      {REF_GL_MULTISAMPLEBUFFERS, EGL_SAMPLE_BUFFERS},
      {REF_GL_MULTISAMPLESAMPLES, EGL_SAMPLES},
  };
  for (const auto &[attr, egl] : sizes) {
    auto it = g_video.asked.find(attr);
    if (it == g_video.asked.end()) continue;
    config.push_back(egl);
    config.push_back(it->second);
  }
  config.push_back(EGL_NONE);

  EGLint count = 0;
  if (!g_egl.ChooseConfig(g_video.display, config.data(), &g_video.config, 1, &count) || count < 1) return false;

  // The major version defaults to 2 and the minor to 0. The debug and no-error attributes are
  // added only when the renderer asked for them.
  std::vector<EGLint> context = {EGL_CONTEXT_MAJOR_VERSION, major, EGL_CONTEXT_MINOR_VERSION,
                                 Asked(REF_GL_CONTEXT_MINOR_VERSION, 0)};
  if ((Asked(REF_GL_CONTEXT_FLAGS, 0) & REF_GL_CONTEXT_DEBUG_FLAG) != 0) {
    context.push_back(EGL_CONTEXT_OPENGL_DEBUG);
    context.push_back(EGL_TRUE);
  }
  if (Asked(REF_GL_CONTEXT_NO_ERROR, 0) != 0) {
    context.push_back(kEglNoErrorKhr);
    context.push_back(EGL_TRUE);
  }
  context.push_back(EGL_NONE);

  // The ES API has to be bound before eglCreateContext for the context to be an ES one.
  g_egl.BindAPI(EGL_OPENGL_ES_API);
  g_video.context = g_egl.CreateContext(g_video.display, g_video.config, EGL_NO_CONTEXT, context.data());
  if (g_video.context == EGL_NO_CONTEXT) return false;

  const EGLint pbuffer[] = {EGL_WIDTH, g_video.width, EGL_HEIGHT, g_video.height, EGL_NONE};
  g_video.surface = g_egl.CreatePbufferSurface(g_video.display, g_video.config, pbuffer);
  // On failure, whatever was made is destroyed and reset, so VideoOpen stays false and the next
  // level starts clean.
  if (g_video.surface == EGL_NO_SURFACE ||
      !g_egl.MakeCurrent(g_video.display, g_video.surface, g_video.surface, g_video.context)) {
    if (g_video.surface != EGL_NO_SURFACE) g_egl.DestroySurface(g_video.display, g_video.surface);
    g_egl.DestroyContext(g_video.display, g_video.context);
    g_video.surface = EGL_NO_SURFACE;
    g_video.context = EGL_NO_CONTEXT;
    return false;
  }
  return true;
}

// Returns 0 when there is no chosen config or the query fails.
int ConfigAttrib(EGLint attr) {
  EGLint value = 0;
  if (g_video.config == nullptr || !g_egl.GetConfigAttrib(g_video.display, g_video.config, attr, &value)) return 0;
  return value;
}

// The version the context really has, from its version string ("OpenGL ES 3.2 ...").
void ContextVersion(int *major, int *minor) {
  *major = *minor = 0;
  // Skips the leading text up to the first digit and then reads major.minor, so "OpenGL ES 3.2
  // build" gives 3 and 2. Both stay 0 when there is no glGetString or no string.
  const char *text =
      g_egl.glGetString != nullptr ? reinterpret_cast<const char *>(g_egl.glGetString(kGlVersion)) : nullptr;
  if (text == nullptr) return;
  while (*text != '\0' && (*text < '0' || *text > '9')) ++text;
  std::sscanf(text, "%d.%d", major, minor);
}

// ---------------------------------------------------------------------------------
// GL function look-up and the recording wrappers.

struct Policy {
  // When set, GetProcAddress serves only names in allow or keys of rename.
  bool strict = false;
  std::set<std::string> allow;
  // Maps a requested name to the name actually looked up; a renamed name does not also need to be
  // in allow.
  std::map<std::string, std::string> rename;
  // Names, after renaming, whose addresses are routed through wrappers when a wrapper exists.
  std::set<std::string> recorded;
  // Every requested name in order, refused ones included.
  std::vector<std::string> looked_up;
};

Policy g_policy;

// Ties a wrapped GL name to its real-address slot, its call counter and its wrapper function. All
// four come from QORV_WRAPPED_GL, so they stay in step.
struct Wrapper {
  const char *name;
  void **real;
  size_t *count;
  void *function;
};

// clang-format off
#define QORV_WRAPPED_GL(X)                                                                                   \
  X(glDrawElements, void, (unsigned a, int b, unsigned c, const void *d), (a, b, c, d))                      \
  X(glDrawArrays, void, (unsigned a, int b, int c), (a, b, c))                                               \
  X(glDrawRangeElements, void, (unsigned a, unsigned b, unsigned c, int d, unsigned e, const void *f),       \
    (a, b, c, d, e, f))                                                                                      \
  X(glDrawRangeElementsBaseVertex, void,                                                                     \
    (unsigned a, unsigned b, unsigned c, int d, unsigned e, const void *f, int g), (a, b, c, d, e, f, g))     \
  X(glBindTexture, void, (unsigned a, unsigned b), (a, b))                                                   \
  X(glUniformMatrix4fv, void, (int a, int b, unsigned char c, const float *d), (a, b, c, d))                 \
  X(glUniform4f, void, (int a, float b, float c, float d, float e), (a, b, c, d, e))                         \
  X(glUniform4fv, void, (int a, int b, const float *c), (a, b, c))                                           \
  X(glUniform1i, void, (int a, int b), (a, b))                                                               \
  X(glUniform1f, void, (int a, float b), (a, b))                                                             \
  X(glBufferData, void, (unsigned a, intptr_t b, const void *c, unsigned d), (a, b, c, d))                   \
  X(glBufferSubData, void, (unsigned a, intptr_t b, intptr_t c, const void *d), (a, b, c, d))                \
  X(glMapBufferRange, void *, (unsigned a, intptr_t b, intptr_t c, unsigned d), (a, b, c, d))                \
  X(glFlushMappedBufferRange, void, (unsigned a, intptr_t b, intptr_t c), (a, b, c))                         \
  X(glBindBuffer, void, (unsigned a, unsigned b), (a, b))                                                    \
  X(glBindVertexArray, void, (unsigned a), (a))                                                              \
  X(glVertexAttribPointer, void, (unsigned a, int b, unsigned c, unsigned char d, int e, const void *f),     \
    (a, b, c, d, e, f))                                                                                      \
  X(glEnableVertexAttribArray, void, (unsigned a), (a))                                                      \
  X(glDisableVertexAttribArray, void, (unsigned a), (a))                                                     \
  X(glUseProgram, void, (unsigned a), (a))                                                                   \
  X(glTexImage2D, void,                                                                                      \
    (unsigned a, int b, int c, int d, int e, int f, unsigned g, unsigned h, const void *i),                  \
    (a, b, c, d, e, f, g, h, i))                                                                             \
  X(glTexSubImage2D, void,                                                                                   \
    (unsigned a, int b, int c, int d, int e, int f, unsigned g, unsigned h, const void *i),                  \
    (a, b, c, d, e, f, g, h, i))                                                                             \
  X(glTexParameteri, void, (unsigned a, unsigned b, int c), (a, b, c))                                       \
  X(glTexParameterf, void, (unsigned a, unsigned b, float c), (a, b, c))                                     \
  X(glGenTextures, void, (int a, unsigned *b), (a, b))                                                       \
  X(glDeleteTextures, void, (int a, const unsigned *b), (a, b))                                              \
  X(glActiveTexture, void, (unsigned a), (a))                                                                \
  X(glEnable, void, (unsigned a), (a))                                                                       \
  X(glDisable, void, (unsigned a), (a))                                                                      \
  X(glBlendFunc, void, (unsigned a, unsigned b), (a, b))                                                     \
  X(glDepthMask, void, (unsigned char a), (a))                                                               \
  X(glDepthFunc, void, (unsigned a), (a))                                                                    \
  X(glViewport, void, (int a, int b, int c, int d), (a, b, c, d))                                            \
  X(glScissor, void, (int a, int b, int c, int d), (a, b, c, d))                                             \
  X(glClear, void, (unsigned a), (a))                                                                        \
  X(glClearColor, void, (float a, float b, float c, float d), (a, b, c, d))                                  \
  X(glPixelStorei, void, (unsigned a, int b), (a, b))                                                        \
  X(glReadPixels, void, (int a, int b, int c, int d, unsigned e, unsigned f, void *g), (a, b, c, d, e, f, g)) \
  X(glGetError, unsigned, (void), ())                                                                        \
  X(glGetIntegerv, void, (unsigned a, int *b), (a, b))                                                       \
  X(glGetFloatv, void, (unsigned a, float *b), (a, b))                                                       \
  X(glBindFramebuffer, void, (unsigned a, unsigned b), (a, b))                                               \
  X(glBlitFramebuffer, void,                                                                                 \
    (int a, int b, int c, int d, int e, int f, int g, int h, unsigned i, unsigned j),                         \
    (a, b, c, d, e, f, g, h, i, j))                                                                          \
  X(glFinish, void, (void), ())                                                                              \
  X(glFlush, void, (void), ())
// clang-format on

// Time inside the recorded calls, measured only while asked for.
bool g_time_calls = false;
// Accumulated only while g_time_calls is on; cleared by ResetRecordedCalls.
double g_call_seconds = 0.0;
// Reads g_time_calls once at construction, so a toggle during a call cannot unbalance it. The
// destructor runs after the forwarded call returns and adds the elapsed time.
struct CallTimer {
  const bool on = g_time_calls;
  const std::chrono::steady_clock::time_point start =
      on ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  ~CallTimer() {
    if (on) g_call_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

// For each name this makes a slot for the real address, a counter, and Wrapped_name with the same
// signature, which counts the call, times it and forwards it. Counting happens whether or not
// timing is on. GetProcAddress fills the slot before handing out the wrapper.
#define QORV_DEFINE_WRAPPER(name, ret, params, args)            \
  void *g_real_##name = nullptr;                                \
  size_t g_count_##name = 0;                                    \
  ret Wrapped_##name params {                                   \
    ++g_count_##name;                                           \
    CallTimer timer;                                            \
    return reinterpret_cast<ret(*) params>(g_real_##name) args; \
  }
QORV_WRAPPED_GL(QORV_DEFINE_WRAPPER)
#undef QORV_DEFINE_WRAPPER

#define QORV_WRAPPER_ENTRY(name, ret, params, args) \
  {#name, &g_real_##name, &g_count_##name, reinterpret_cast<void *>(&Wrapped_##name)},
const Wrapper kWrappers[] = {QORV_WRAPPED_GL(QORV_WRAPPER_ENTRY)};
#undef QORV_WRAPPER_ENTRY

// A linear search by exact name; names outside QORV_WRAPPED_GL give null, so recording such a name
// just returns the real address.
const Wrapper *FindWrapper(const std::string &name) {
  for (const Wrapper &wrapper : kWrappers) {
    if (name == wrapper.name) return &wrapper;
  }
  return nullptr;
}

// Tries the GLES library's exports first and falls back to eglGetProcAddress for names it does not
// export.
void *SystemLookup(const char *name) {
  if (!LoadLibraries()) return nullptr;
  void *address = dlsym(g_egl.gles_library, name);
  if (address == nullptr && g_egl.GetProcAddress != nullptr)
    address = reinterpret_cast<void *>(g_egl.GetProcAddress(name));
  return address;
}

}  // namespace

// Any open context is closed first, and width and height are raised to at least 1.
bool OpenVideo(const ContextCallbacks &callbacks, int width, int height) {
  if (g_video.context != EGL_NO_CONTEXT) CloseVideo();
  if (!LoadLibraries()) return false;
  g_video.callbacks = callbacks;
  g_video.width = width > 0 ? width : 1;
  g_video.height = height > 0 ? height : 1;
  g_video.attempts.clear();

  // The display stays initialised for the whole run, as a window system's would; only
  // contexts and surfaces come and go with the renderer.
  if (g_video.display == EGL_NO_DISPLAY) {
    g_video.display = g_egl.GetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    // On failure the display is reset, so the next OpenVideo tries again.
    if (g_video.display == EGL_NO_DISPLAY || !g_egl.Initialize(g_video.display, &major, &minor)) {
      Engine().console.Printf("R_Init_Video: no surfaceless EGL display\n");
      g_video.display = EGL_NO_DISPLAY;
      return false;
    }
  }

  // Each level starts with an empty asked map, so attributes from a failed level do not carry
  // over. The attempt is recorded before it is tried, so Attempts lists failures too; the first
  // success runs init_extensions and stops.
  for (int level = SAFE_NO; level < SAFE_LAST; ++level) {
    g_video.asked.clear();
    if (callbacks.setup_attributes != nullptr) callbacks.setup_attributes(level);
    g_video.attempts.push_back(Attempt{level, g_video.asked});
    if (TryCreate(level)) {
      if (callbacks.init_extensions != nullptr) callbacks.init_extensions();
      return true;
    }
  }
  Engine().console.Printf("R_Init_Video: cannot create a GL context at any safe level\n");
  return false;
}

void CloseVideo() {
  if (g_video.context == EGL_NO_CONTEXT) return;
  // The renderer forgets the context first, while its GL names are still valid.
  if (g_video.callbacks.clear_extensions != nullptr) g_video.callbacks.clear_extensions();
  // The context is released from the thread before the surface and context are destroyed.
  g_egl.MakeCurrent(g_video.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  g_egl.DestroySurface(g_video.display, g_video.surface);
  g_egl.DestroyContext(g_video.display, g_video.context);
  g_video.surface = EGL_NO_SURFACE;
  g_video.context = EGL_NO_CONTEXT;
  // With no config, ConfigAttrib answers 0 until the next context.
  g_video.config = nullptr;
}

bool VideoOpen() { return g_video.context != EGL_NO_CONTEXT; }

// Accepts attributes from REF_GL_RED_SIZE to REF_GL_CONTEXT_NO_ERROR and returns -1 for others. It
// only records the value for the next TryCreate, even while a context is open.
int SetAttribute(int attr, int value) {
  if (attr < REF_GL_RED_SIZE || attr > REF_GL_CONTEXT_NO_ERROR) return -1;
  g_video.asked[attr] = value;
  return 0;
}

// Before a context exists, it echoes the asked value (0 if unset). Afterwards it reports the
// chosen config's sizes and the context's real version.
int GetAttribute(int attr, int *value) {
  if (value == nullptr || attr < REF_GL_RED_SIZE || attr > REF_GL_CONTEXT_NO_ERROR) return -1;
  if (!VideoOpen()) {
    *value = Asked(attr, 0);
    return 0;
  }
  int major = 0, minor = 0;
  switch (attr) {
    case REF_GL_RED_SIZE: *value = ConfigAttrib(EGL_RED_SIZE); break;
    case REF_GL_GREEN_SIZE: *value = ConfigAttrib(EGL_GREEN_SIZE); break;
    case REF_GL_BLUE_SIZE: *value = ConfigAttrib(EGL_BLUE_SIZE); break;
    case REF_GL_ALPHA_SIZE: *value = ConfigAttrib(EGL_ALPHA_SIZE); break;
    case REF_GL_DEPTH_SIZE: *value = ConfigAttrib(EGL_DEPTH_SIZE); break;
    case REF_GL_STENCIL_SIZE: *value = ConfigAttrib(EGL_STENCIL_SIZE); break;
    case REF_GL_MULTISAMPLEBUFFERS: *value = ConfigAttrib(EGL_SAMPLE_BUFFERS); break;
    case REF_GL_MULTISAMPLESAMPLES: *value = ConfigAttrib(EGL_SAMPLES); break;
    case REF_GL_DOUBLEBUFFER: *value = 0; break;  // a pbuffer has one buffer
    case REF_GL_CONTEXT_MAJOR_VERSION:
      ContextVersion(&major, &minor);
      *value = major;
      break;
    case REF_GL_CONTEXT_MINOR_VERSION:
      ContextVersion(&major, &minor);
      *value = minor;
      break;
    case REF_GL_CONTEXT_PROFILE_MASK: *value = REF_GL_CONTEXT_PROFILE_ES; break;
    case REF_GL_CONTEXT_EGL: *value = 1; break;
    // Attributes with no EGL counterpart echo what the renderer asked for.
    default: *value = Asked(attr, 0); break;
  }
  return 0;
}

const std::vector<Attempt> &Attempts() { return g_video.attempts; }
// Takes effect at the next OpenVideo; 0 refuses no level.
void RefuseLevelsBelow(int level) { g_video.refuse_below = level; }

// Every request is logged first, even refused ones. In strict mode a rename applies; otherwise the
// name must be in allow. When the final name is recorded and has a wrapper, its real address fills
// the wrapper's slot and the wrapper is returned. After RecordCalls({"glDrawArrays"}), the
// renderer's draws go through Wrapped_glDrawArrays and RecordedCalls("glDrawArrays") counts them.
void *GetProcAddress(const char *name) {
  if (name == nullptr) return nullptr;
  g_policy.looked_up.emplace_back(name);
  std::string target = name;
  if (g_policy.strict) {
    auto renamed = g_policy.rename.find(target);
    if (renamed != g_policy.rename.end()) {
      target = renamed->second;
    } else if (g_policy.allow.count(target) == 0) {
      return nullptr;
    }
  }
  void *address = SystemLookup(target.c_str());
  if (address == nullptr) return nullptr;
  if (g_policy.recorded.count(target) != 0) {
    if (const Wrapper *wrapper = FindWrapper(target)) {
      *wrapper->real = address;
      return wrapper->function;
    }
  }
  return address;
}

// Leaves the recorded set and the lookup log as they are.
void UseSystemPolicy() {
  g_policy.strict = false;
  g_policy.allow.clear();
  g_policy.rename.clear();
}

void UseStrictPolicy(std::set<std::string> allow, std::map<std::string, std::string> rename) {
  g_policy.strict = true;
  g_policy.allow = std::move(allow);
  g_policy.rename = std::move(rename);
}

// Replaces the set; it affects later lookups only, so addresses already handed out keep going
// where they went.
void RecordCalls(const std::set<std::string> &names) { g_policy.recorded = names; }

void TimeRecordedCalls(bool on) { g_time_calls = on; }
double RecordedCallSeconds() { return g_call_seconds; }

// Answers 0 for names without a wrapper.
size_t RecordedCalls(const std::string &name) {
  const Wrapper *wrapper = FindWrapper(name);
  return wrapper != nullptr ? *wrapper->count : 0;
}

// Clears the timed total and every wrapper's counter, but not the real-address slots.
void ResetRecordedCalls() {
  g_call_seconds = 0.0;
  for (const Wrapper &wrapper : kWrappers) *wrapper.count = 0;
}

const std::vector<std::string> &LookedUp() { return g_policy.looked_up; }
void ResetLookedUp() { g_policy.looked_up.clear(); }

// Returns an empty picture with no context. It saves the current framebuffer binding, reads the
// default framebuffer (the pbuffer) as RGBA bytes at pack alignment 4, then restores the binding
// so the renderer's state is unchanged.
Picture ReadFramebuffer() {
  Picture picture;
  if (!VideoOpen() || g_egl.glReadPixels == nullptr) return picture;
  picture.width = g_video.width;
  picture.height = g_video.height;
  std::vector<uint8_t> rows(static_cast<size_t>(picture.width) * picture.height * 4);
  int bound = 0;
  g_egl.glGetIntegerv(kGlFramebufferBinding, &bound);
  g_egl.glBindFramebuffer(kGlFramebuffer, 0);
  g_egl.glPixelStorei(kGlPackAlignment, 4);
  g_egl.glReadPixels(0, 0, picture.width, picture.height, kGlRgba, kGlUnsignedByte, rows.data());
  g_egl.glBindFramebuffer(kGlFramebuffer, static_cast<unsigned>(bound));
  // GL's rows start at the bottom; the picture's at the top.
  picture.rgba.resize(rows.size());
  // For height 3, picture row 0 takes GL row 2 and row 2 takes GL row 0.
  const size_t stride = static_cast<size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(&picture.rgba[y * stride], &rows[(picture.height - 1 - y) * stride], stride);
  return picture;
}

// Reads back before eglSwapBuffers, so last_frame is the frame just drawn; swap_seconds includes
// the readback time.
void SwapBuffers() {
  if (!VideoOpen()) return;
  const auto start = std::chrono::steady_clock::now();
  g_video.last_frame = ReadFramebuffer();
  g_egl.SwapBuffers(g_video.display, g_video.surface);
  ++g_video.swaps;
  g_video.swap_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SwapSeconds() { return g_video.swap_seconds; }

const Picture &LastFrame() { return g_video.last_frame; }
size_t SwapCount() { return g_video.swaps; }

}  // namespace host::gl
