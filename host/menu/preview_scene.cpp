/*
 * Serves the menu's preview-scene slots in the engine table. Each handler records its call as a
 * text line in the one shared PreviewScene, and pfnSetModel and pfnRenderScene also keep the last
 * path and the last view pass. Rendering draws no model: it fills the pass's viewport in the
 * compositor with kPreviewMarker at full alpha.
 */
#include "host/menu/preview_scene.h"

#include "host/core/console.h"
#include "host/menu/menu_engine.h"
#include "host/menu/menu_slots.h"

namespace host {

namespace {

void Note(std::string line) { MenuPreviewScene().calls.push_back(std::move(line)); }

void SetModel(cl_entity_s *, const char *path) {
  // A null path is kept as an empty model but written as "(null)" in the call line.
  MenuPreviewScene().model = path ? path : "";
  Note(Format("%s %s", SlotName<&ui_enginefuncs_s::pfnSetModel>(), path ? path : "(null)"));
}

void ClearScene() { Note(SlotName<&ui_enginefuncs_s::pfnClearScene>()); }

// Where the entity stands and how it is turned, to a tenth.
int CreateVisibleEntity(int type, cl_entity_s *entity) {
  if (entity == nullptr) {
    Note(Format("%s %d (null)", SlotName<&ui_enginefuncs_s::CL_CreateVisibleEntity>(), type));
    // Returning 0 tells the menu the null entity was not added. Any other entity is accepted with
    // 1.
    return 0;
  }
  const float *o = entity->origin, *a = entity->angles;
  Note(Format("%s %d origin %.1f %.1f %.1f angles %.1f %.1f %.1f",
              SlotName<&ui_enginefuncs_s::CL_CreateVisibleEntity>(), type, o[0], o[1], o[2], a[0], a[1], a[2]));
  return 1;
}

void RenderScene(const ref_viewpass_s *pass) {
  if (pass == nullptr) {
    Note(Format("%s (null)", SlotName<&ui_enginefuncs_s::pfnRenderScene>()));
    return;
  }
  // The pass is stored whole before its viewport is read for the line and the fill.
  MenuPreviewScene().pass = *pass;
  const int32_t *v = pass->viewport;
  Note(Format("%s %d %d %d %d %.2f %.2f", SlotName<&ui_enginefuncs_s::pfnRenderScene>(), v[0], v[1], v[2], v[3],
              pass->fov_x, pass->fov_y));
  MenuHost().compositor.Fill(v[0], v[1], v[2], v[3], kPreviewMarker[0], kPreviewMarker[1], kPreviewMarker[2], 255);
}

void ProcessImage(HIMAGE picture, float gamma, int top, int bottom) {
  // An unknown handle is recorded as "(none)". The picture's pixels are left as they are.
  const MenuPicture *p = MenuHost().pictures.Get(picture);
  Note(Format("%s %s %g %d %d", SlotName<&ui_enginefuncs_s::pfnProcessImage>(), p ? p->name.c_str() : "(none)", gamma,
              top, bottom));
}

}  // namespace

PreviewScene &MenuPreviewScene() {
  // One scene for the run, made on first use and shared by every handler here.
  static PreviewScene scene;
  return scene;
}

void ServePreviewScene(ui_enginefuncs_s &funcs) {
  using T = ui_enginefuncs_s;
  Serve<&T::pfnSetModel, SetModel>(funcs);
  Serve<&T::pfnClearScene, ClearScene>(funcs);
  Serve<&T::CL_CreateVisibleEntity, CreateVisibleEntity>(funcs);
  Serve<&T::pfnRenderScene, RenderScene>(funcs);
  Serve<&T::pfnProcessImage, ProcessImage>(funcs);
}

}  // namespace host
