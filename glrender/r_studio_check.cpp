// The one check of a studio model before the renderer reads it: the header's records
// (the check the client library runs too), then what the renderer reads beyond them:
// hit boxes, textures and the skin table, every submodel's records and triangle
// commands, and the value streams of group 0 up to each sequence's last frame. The
// verdict is kept per header until the engine frees or loads a model there; a failing
// model gets one console error naming it and the defect.
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "glrender/r_studio.h"
#include "public/studio_check.h"
#include "public/studio_runs.h"

namespace {

const char *Say(char *out, size_t size, const char *format, long long a = 0, long long b = 0) {
  std::snprintf(out, size, format, a, b);
  return out;
}

}  // namespace

// Every channel stream of every bone of every blend against the sequence's frame count.
// Channels may share a stream or start inside another's: each run is read once, so the
// work grows with the channels and the file's length, never with their product.
const char *R_StudioStreamsDefect(const studiohdr_t *h, StudioStreamFrames &frames, char *out, size_t size) {
  const byte *end = reinterpret_cast<const byte *>(h) + h->length;
  for (int i = 0; i < h->numseq; ++i) {
    const auto s = StudioRecord<mstudioseqdesc_t>(h, h->seqindex, i);
    if (s.seqgroup != 0) continue;
    const auto *anim = StudioAt<const mstudioanim_t>(h, s.animindex);
    for (int r = 0; r < s.numblends * h->numbones; ++r)
      for (int c = 0; c < 6; ++c) {
        if (anim[r].offset[c] == 0) continue;
        const mstudioanimvalue_t *stream = StudioChannel(&anim[r], c, end);
        if (stream == nullptr || frames.Frames(stream) < s.numframes)
          return Say(out, size, "the animation of sequence %lld breaks off at record %lld", i, r);
      }
  }
  return nullptr;
}

namespace {

const char *RendererDefect(const studiohdr_t *h, char *out, size_t size) {
  if (!StudioRecordsInside(h->hitboxindex, h->numhitboxes, sizeof(mstudiobbox_t), h->length))
    return Say(out, size, "%lld hit boxes lie outside the file", h->numhitboxes);
  if (h->numhitboxes > 0 && !StudioOffsetFits(h->hitboxindex))
    return Say(out, size, "hit boxes at %lld lie at an odd offset", h->hitboxindex);
  for (int i = 0; i < h->numhitboxes; ++i) {
    const auto box = StudioRecord<mstudiobbox_t>(h, h->hitboxindex, i);
    if (box.bone < 0 || box.bone >= h->numbones) return Say(out, size, "hit box %lld is on bone %lld", i, box.bone);
  }
  if (h->textureindex > 0) {
    if (!StudioRecordsInside(h->textureindex, h->numtextures, sizeof(mstudiotexture_t), h->length))
      return Say(out, size, "%lld textures lie outside the file", h->numtextures);
    if (!StudioRecordsInside(h->skinindex, static_cast<long long>(h->numskinref) * h->numskinfamilies, sizeof(short),
                             h->length))
      return Say(out, size, "the skin table lies outside the file");
    if (!StudioOffsetFits(h->textureindex) || !StudioOffsetFits(h->skinindex))
      return Say(out, size, "the textures or the skin table lie at an odd offset");
  }
  StudioStreamFrames frames(reinterpret_cast<const byte *>(h), reinterpret_cast<const byte *>(h) + h->length);
  if (const char *defect = R_StudioStreamsDefect(h, frames, out, size)) return defect;
  for (int i = 0; i < h->numbodyparts; ++i) {
    const auto part = StudioRecord<mstudiobodyparts_t>(h, h->bodypartindex, i);
    if (part.base <= 0) return Say(out, size, "body part %lld has base %lld", i, part.base);
    for (int j = 0; j < part.nummodels; ++j) {
      const auto model = StudioRecord<mstudiomodel_t>(h, part.modelindex, j);
      if (const char *defect = R_StudioSubmodelDefect(h, &model, out, size)) return defect;
    }
  }
  return nullptr;
}

}  // namespace

const char *R_StudioModelDefect(const studiohdr_t *h, char *out, size_t size) {
  if (const char *defect = StudioModelDefect(h, out, size)) return defect;
  return RendererDefect(h, out, size);
}

namespace {

struct Verdict {
  studiohdr_t seen;  // a header at the same place that differs is checked again
  bool sound;
};

// One entry per model loaded or drawn and not yet freed.
std::unordered_map<const studiohdr_t *, Verdict> &Verdicts() {
  static std::unordered_map<const studiohdr_t *, Verdict> verdicts;
  return verdicts;
}

}  // namespace

void R_StudioForgetHeader(const studiohdr_t *header) { Verdicts().erase(header); }

bool R_StudioHeaderIsSound(const char *name, const studiohdr_t *header) {
  if (header == nullptr) return false;
  auto &verdicts = Verdicts();
  auto found = verdicts.find(header);
  if (found != verdicts.end() && std::memcmp(&found->second.seen, header, sizeof(studiohdr_t)) == 0)
    return found->second.sound;
  char defect[160];
  const char *why = R_StudioModelDefect(header, defect, sizeof(defect));
  if (why != nullptr) {
    char shown[65] = {};
    if (name != nullptr) std::memcpy(shown, name, strnlen(name, sizeof(shown) - 1));
    gEngfuncs.Con_Printf("^1Error:^7 studio model %s refused: %s\n", shown, why);
  }
  verdicts[header] = Verdict{*header, why == nullptr};
  return why == nullptr;
}
