// Installing the emulation: its entry points replace the context's own in the renderer's
// GL pointers, and every other entry point is wrapped so that what waits to be drawn
// reaches the GL before anything else does.
#include "glrender/gl2_shim/gl2_entries.h"

#include <type_traits>

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

// Installation. Each replaced pointer remembers what it held, so that shut-down can put
// the context's own entry points back.

// The contexts on which an entry point is replaced.
enum class ReplacedOn {
  kEvery,
  kHavingIt,      // a context without it keeps the pointer null, as the renderer tests it
  kNotDesktopGl,  // desktop GL keeps its own
};

struct Replacement {
  void **pointer;
  void *emulation;
  ReplacedOn on;
  void *saved;
};

#define GL2_REPLACE_ON(name, function, on) \
  {reinterpret_cast<void **>(&pgl##name), reinterpret_cast<void *>(function), ReplacedOn::on, nullptr}
#define GL2_REPLACE(name, function) GL2_REPLACE_ON(name, function, kEvery)

Replacement g_replacements[] = {
    GL2_REPLACE(Begin, GL2_Begin),
    GL2_REPLACE(End, GL2_End),
    GL2_REPLACE(Vertex3f, GL2_Vertex3f),
    GL2_REPLACE(Vertex3fv, GL2_Vertex3fv),
    GL2_REPLACE(Vertex2f, GL2_Vertex2f),
    GL2_REPLACE(Color4f, GL2_Color4f),
    GL2_REPLACE(Color3f, GL2_Color3f),
    GL2_REPLACE(Color4ub, GL2_Color4ub),
    GL2_REPLACE(Color4ubv, GL2_Color4ubv),
    GL2_REPLACE(TexCoord2f, GL2_TexCoord2f),
    GL2_REPLACE(MultiTexCoord2f, GL2_MultiTexCoord2f),
    GL2_REPLACE(AlphaFunc, GL2_AlphaFunc),
    GL2_REPLACE(Fogf, GL2_Fogf),
    GL2_REPLACE(Fogfv, GL2_Fogfv),
    GL2_REPLACE(Fogi, GL2_Fogi),
    GL2_REPLACE(Enable, GL2_Enable),
    GL2_REPLACE(Disable, GL2_Disable),
    GL2_REPLACE(IsEnabled, GL2_IsEnabled),
    GL2_REPLACE(MatrixMode, GL2_MatrixMode),
    GL2_REPLACE(LoadIdentity, GL2_LoadIdentity),
    GL2_REPLACE(LoadMatrixf, GL2_LoadMatrixf),
    GL2_REPLACE(Ortho, GL2_Ortho),
    GL2_REPLACE(GetFloatv, GL2_GetFloatv),
    GL2_REPLACE(DepthRange, GL2_DepthRange),
    GL2_REPLACE(BindBufferARB, GL2_BindBuffer),
    GL2_REPLACE(ClientActiveTextureARB, GL2_ClientActiveTexture),
    GL2_REPLACE(EnableClientState, GL2_EnableClientState),
    GL2_REPLACE(DisableClientState, GL2_DisableClientState),
    GL2_REPLACE(VertexPointer, GL2_VertexPointer),
    GL2_REPLACE(ColorPointer, GL2_ColorPointer),
    GL2_REPLACE(TexCoordPointer, GL2_TexCoordPointer),
    GL2_REPLACE(DrawArrays, GL2_DrawArrays),
    GL2_REPLACE(DrawElements, GL2_DrawElements),
    GL2_REPLACE(DrawRangeElements, GL2_DrawRangeElements),
    GL2_REPLACE(Normal3fv, GL2_Normal3fv),
    GL2_REPLACE(Hint, GL2_Hint),
    GL2_REPLACE(Scalef, GL2_Scalef),
    GL2_REPLACE(Translatef, GL2_Translatef),
    GL2_REPLACE(TexEnvi, GL2_TexEnvi),
    GL2_REPLACE(TexEnvf, GL2_TexEnvf),
    GL2_REPLACE(ShadeModel, GL2_ShadeModel),
    GL2_REPLACE(PolygonMode, GL2_PolygonMode),
    GL2_REPLACE(PointSize, GL2_PointSize),
    GL2_REPLACE(DrawBuffer, GL2_DrawBuffer),
    GL2_REPLACE(BlendFunc, GL2_BlendFunc),
    GL2_REPLACE(DepthMask, GL2_DepthMask),
    GL2_REPLACE(DepthFunc, GL2_DepthFunc),
    GL2_REPLACE_ON(BindVertexArray, GL2_BindVertexArrayEntry, kHavingIt),
    GL2_REPLACE_ON(ActiveTextureARB, GL2_ActiveTexture, kHavingIt),
    GL2_REPLACE_ON(TexImage2D, GL2_TexImage2D, kNotDesktopGl),
    GL2_REPLACE_ON(TexParameteri, GL2_TexParameteri, kNotDesktopGl),
};

#undef GL2_REPLACE
#undef GL2_REPLACE_ON

// Whether the current context takes the emulation of this entry point.
bool Replaces(const Replacement &r) {
  switch (r.on) {
    case ReplacedOn::kEvery:
      return true;
    case ReplacedOn::kHavingIt:
      return *r.pointer != nullptr;
    case ReplacedOn::kNotDesktopGl:
      return glConfig.context != CONTEXT_TYPE_GL;
  }
  return false;
}

bool GL2_IsReplaced(void **pointer) {
  for (const Replacement &r : g_replacements) {
    if (r.pointer == pointer) return true;
  }
  return false;
}

// Every entry point the emulation does not replace is wrapped: the call first brings the
// GL up to date (GL2_Sync), so that a batch still waiting is drawn before a texture is
// bound, a target switched, pixels read, or any other state changed.
template <typename Fn, Fn *Slot>
struct GL2_SyncFirst;

template <typename R, typename... Args, R(APIENTRY **Slot)(Args...)>
struct GL2_SyncFirst<R(APIENTRY *)(Args...), Slot> {
  static inline R(APIENTRY *real)(Args...) = nullptr;
  static R APIENTRY Call(Args... args) {
    GL2_Sync();
    return real(args...);
  }
};

struct Wrapped {
  void **pointer;
  void *wrapper;
  void **real;
};

#define GL2_WRAP(ret, name, params)                                                 \
  {reinterpret_cast<void **>(&pgl##name),                                           \
   reinterpret_cast<void *>(&GL2_SyncFirst<decltype(pgl##name), &pgl##name>::Call), \
   reinterpret_cast<void **>(&GL2_SyncFirst<decltype(pgl##name), &pgl##name>::real)},

Wrapped g_wrapped[] = {QORV_GL_FUNCS_110(GL2_WRAP) QORV_GL_FUNCS_EXT(GL2_WRAP)};

#undef GL2_WRAP

// The entry point a replaced pointer held before: the real one the emulation calls.
template <typename T>
T GL2_Saved(T pointer_value_now, void *emulation) {
  for (const Replacement &r : g_replacements) {
    if (r.emulation == emulation) return reinterpret_cast<T>(r.saved);
  }
  return pointer_value_now;
}

}  // namespace

void GL2_InstallEntryPoints(void) {
  for (Replacement &r : g_replacements) {
    if (!Replaces(r)) continue;
    // Never take the emulation for the real entry point, which would make it call itself.
    r.saved = *r.pointer == r.emulation ? nullptr : *r.pointer;
    *r.pointer = r.emulation;
  }
  for (Wrapped &w : g_wrapped) {
    if (*w.pointer == nullptr || *w.pointer == w.wrapper || GL2_IsReplaced(w.pointer)) continue;
    *w.real = *w.pointer;
    *w.pointer = w.wrapper;
  }
  ctx.real.Enable = GL2_Saved(pglEnable, reinterpret_cast<void *>(GL2_Enable));
  ctx.real.Disable = GL2_Saved(pglDisable, reinterpret_cast<void *>(GL2_Disable));
  ctx.real.IsEnabled = GL2_Saved(pglIsEnabled, reinterpret_cast<void *>(GL2_IsEnabled));
  ctx.real.GetFloatv = GL2_Saved(pglGetFloatv, reinterpret_cast<void *>(GL2_GetFloatv));
  ctx.real.TexImage2D = GL2_Saved(pglTexImage2D, reinterpret_cast<void *>(GL2_TexImage2D));
  ctx.real.TexParameteri = GL2_Saved(pglTexParameteri, reinterpret_cast<void *>(GL2_TexParameteri));
  ctx.real.BindBufferARB = GL2_Saved(pglBindBufferARB, reinterpret_cast<void *>(GL2_BindBuffer));
  ctx.real.DrawArrays = GL2_Saved(pglDrawArrays, reinterpret_cast<void *>(GL2_DrawArrays));
  ctx.real.DrawElements = GL2_Saved(pglDrawElements, reinterpret_cast<void *>(GL2_DrawElements));
  ctx.real.DrawRangeElements = GL2_Saved(pglDrawRangeElements, reinterpret_cast<void *>(GL2_DrawRangeElements));
  ctx.real.BlendFunc = GL2_Saved(pglBlendFunc, reinterpret_cast<void *>(GL2_BlendFunc));
  ctx.real.DepthMask = GL2_Saved(pglDepthMask, reinterpret_cast<void *>(GL2_DepthMask));
  ctx.real.DepthFunc = GL2_Saved(pglDepthFunc, reinterpret_cast<void *>(GL2_DepthFunc));
  ctx.real.BindVertexArray = GL2_Saved(pglBindVertexArray, reinterpret_cast<void *>(GL2_BindVertexArrayEntry));
  ctx.real.ActiveTextureARB = GL2_Saved(pglActiveTextureARB, reinterpret_cast<void *>(GL2_ActiveTexture));
}

void GL2_RestoreEntryPoints(void) {
  for (Replacement &r : g_replacements) {
    // A pointer that GL_InitExtensions has loaded again since belongs to the new context.
    if (*r.pointer == r.emulation) *r.pointer = r.saved;
    r.saved = nullptr;
  }
  for (Wrapped &w : g_wrapped) {
    if (*w.pointer == w.wrapper) *w.pointer = *w.real;
    *w.real = nullptr;
  }
  ctx.real = gl2wrap_real_t{};
}
