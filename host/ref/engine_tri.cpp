/*
 * Builds the engine's triangle table from the bound renderer and keeps the last Color4f colour so
 * Brightness can scale it. Every call rebuilds the one static table, so a pointer returned earlier
 * sees any later renderer's slots.
 */
#include "host/ref/engine_tri.h"

#include "host/ref/renderer.h"

namespace host {

namespace {

triangleapi_t g_table;
float g_color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

const triangleapi_t *EngineTriangles() {
  const Renderer *renderer = CurrentRenderer();
  if (renderer == nullptr) return nullptr;
  const ref_interface_t &f = renderer->funcs;
  // Cleared first so slots filled for an earlier renderer do not linger if this one leaves them
  // empty.
  g_table = triangleapi_t{};
  g_table.version = 1;
  g_table.RenderMode = f.TriRenderMode;
  g_table.Begin = f.Begin;
  g_table.End = f.End;
  g_table.Color4f = f.Color4f;
  g_table.Color4ub = f.Color4ub;
  g_table.Vertex3fv = f.Vertex3fv;
  g_table.Vertex3f = f.Vertex3f;
  g_table.CullFace = f.CullFace;
  if (f.R_FillTriAPI) f.R_FillTriAPI(&g_table);
  return &g_table;
}

void EngineTriColor4f(float r, float g, float b, float a) {
  g_color[0] = r;
  g_color[1] = g;
  g_color[2] = b;
  g_color[3] = a;
  const triangleapi_t *tri = EngineTriangles();
  if (tri && tri->Color4f) tri->Color4f(r, g, b, a);
}

void EngineTriBrightness(float brightness) {
  const triangleapi_t *tri = EngineTriangles();
  if (tri && tri->Color4f)
    tri->Color4f(g_color[0] * brightness, g_color[1] * brightness, g_color[2] * brightness, g_color[3]);
}

}  // namespace host
