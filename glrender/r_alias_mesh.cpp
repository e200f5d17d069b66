// Alias model display lists: the triangle list turned greedily into runs of triangle
// strips and fans, each with its texture coordinates, and the poses reordered so that a
// run's vertices are drawn straight from them.
#include <cstring>

#include "glrender/r_alias.h"

namespace {

dtriangle_t g_triangles[MAX_ALIAS_TRIS];
stvert_t g_stverts[MAX_ALIAS_VERTS];
int g_vertexorder[MAX_ALIAS_ORDER];
int g_commands[MAX_ALIAS_COMMANDS];
int g_used[MAX_ALIAS_ORDER];
int g_stripverts[MAX_ALIAS_STRIP];
int g_striptris[MAX_ALIAS_STRIP];
int g_stripcount;
int g_numorder;
int g_numcommands;

// Every mark 2 after the start triangle goes back to free.
void ClearTaken(int starttri, int numtris) {
  for (int j = starttri + 1; j < numtris; ++j)
    if (g_used[j] == 2) g_used[j] = 0;
}

// Starts a run at triangle starttri with its vertices from startv on.
void StartRun(int starttri, int startv) {
  const dtriangle_t &first = g_triangles[starttri];
  g_used[starttri] = 2;
  for (int k = 0; k < 3; ++k) g_stripverts[k] = first.vertindex[(startv + k) % 3];
  g_striptris[0] = starttri;
  g_stripcount = 1;
}

// Appends the triangle after the open edge (m1, m2), if any. A run stops at the strip
// buffers' end. Returns false when the run ends.
template <typename Advance>
bool ExtendRun(int starttri, int numtris, int m1, int m2, Advance advance) {
  if (g_stripcount + 2 >= MAX_ALIAS_STRIP) return false;
  const int facesfront = g_triangles[starttri].facesfront;
  for (int j = starttri + 1; j < numtris; ++j) {
    const dtriangle_t &check = g_triangles[j];
    if (check.facesfront != facesfront) continue;
    for (int k = 0; k < 3; ++k) {
      if (check.vertindex[k] != m1 || check.vertindex[(k + 1) % 3] != m2) continue;
      if (g_used[j] != 0) return false;
      const int added = check.vertindex[(k + 2) % 3];
      advance(added);
      g_stripverts[g_stripcount + 2] = added;
      g_striptris[g_stripcount] = j;
      ++g_stripcount;
      g_used[j] = 2;
      return true;
    }
  }
  return false;
}

int StripLength(int starttri, int startv, int numtris) {
  StartRun(starttri, startv);
  int m1 = g_stripverts[2], m2 = g_stripverts[1];
  while (ExtendRun(starttri, numtris, m1, m2, [&](int added) {
    if ((g_stripcount & 1) != 0)
      m2 = added;
    else
      m1 = added;
  })) {
  }
  ClearTaken(starttri, numtris);
  return g_stripcount;
}

int FanLength(int starttri, int startv, int numtris) {
  StartRun(starttri, startv);
  const int m1 = g_stripverts[0];
  int m2 = g_stripverts[2];
  while (ExtendRun(starttri, numtris, m1, m2, [&](int added) { m2 = added; })) {
  }
  ClearTaken(starttri, numtris);
  return g_stripcount;
}

void EmitFloat(float value) { std::memcpy(&g_commands[g_numcommands++], &value, sizeof(value)); }

// Greedy strips and fans; false when the order or command list would outgrow its buffer.
bool BuildTris(const aliashdr_t *h) {
  const int numtris = h->numtris;
  std::memset(g_used, 0, sizeof(g_used));
  g_numorder = g_numcommands = 0;
  int bestverts[MAX_ALIAS_STRIP];
  int besttris[MAX_ALIAS_STRIP];
  for (int i = 0; i < numtris; ++i) {
    if (g_used[i] != 0) continue;
    int bestlen = 0, besttype = 0;
    for (int type = 0; type < 2; ++type) {
      for (int startv = 0; startv < 3; ++startv) {
        const int len = type == 1 ? StripLength(i, startv, numtris) : FanLength(i, startv, numtris);
        if (len <= bestlen) continue;
        besttype = type;
        bestlen = len;
        std::memcpy(bestverts, g_stripverts, sizeof(int) * static_cast<size_t>(len + 2));
        std::memcpy(besttris, g_striptris, sizeof(int) * static_cast<size_t>(len));
      }
    }
    const int count = bestlen + 2;
    // The run, its coordinates and the list's closing 0 must fit.
    if (g_numorder + count > MAX_ALIAS_ORDER || g_numcommands + 1 + count * 2 + 1 > MAX_ALIAS_COMMANDS) return false;
    for (int j = 0; j < bestlen; ++j) g_used[besttris[j]] = 1;
    g_commands[g_numcommands++] = besttype == 1 ? count : -count;
    const bool back = g_triangles[besttris[0]].facesfront == 0;
    for (int j = 0; j < count; ++j) {
      const int k = bestverts[j];
      g_vertexorder[g_numorder++] = k;
      int s = g_stverts[k].s;
      const int t = g_stverts[k].t;
      if (back && g_stverts[k].onseam != 0) s += h->skinwidth / 2;
      EmitFloat((static_cast<float>(s) + 0.5f) / static_cast<float>(h->skinwidth));
      EmitFloat((static_cast<float>(t) + 0.5f) / static_cast<float>(h->skinheight));
    }
  }
  g_commands[g_numcommands++] = 0;
  return true;
}

}  // namespace

bool GL_MakeAliasModelDisplayLists(model_t *m, const void *stverts, const void *triangles, const char **why) {
  aliashdr_t *h = m_pAliasHeader;
  std::memset(g_stverts, 0, sizeof(g_stverts));
  std::memcpy(g_stverts, stverts, sizeof(stvert_t) * static_cast<size_t>(h->numverts));
  std::memset(g_triangles, 0, sizeof(g_triangles));
  std::memcpy(g_triangles, triangles, sizeof(dtriangle_t) * static_cast<size_t>(h->numtris));

  if (!BuildTris(h)) {
    *why = "its strips need more than 8192 order or command entries";
    return false;
  }
  const uint64_t pose_bytes =
      static_cast<uint64_t>(h->numposes) * static_cast<uint64_t>(g_numorder) * sizeof(trivertex_t);
  if (pose_bytes > 0x7fffffffu) {
    *why = "its poses are too large";
    return false;
  }
  h->poseverts = g_numorder;
  h->commands = static_cast<int *>(Mem_Malloc(m->mempool, sizeof(int) * static_cast<size_t>(g_numcommands)));
  std::memcpy(h->commands, g_commands, sizeof(int) * static_cast<size_t>(g_numcommands));
  h->posedata = nullptr;
  if (pose_bytes != 0) {
    h->posedata = static_cast<trivertex_t *>(Mem_Malloc(m->mempool, static_cast<size_t>(pose_bytes)));
    for (int p = 0; p < h->numposes; ++p) {
      trivertex_t *out = h->posedata + static_cast<size_t>(p) * static_cast<size_t>(g_numorder);
      for (int k = 0; k < g_numorder; ++k) out[k] = h->pposeverts[p][g_vertexorder[k]];
    }
  }
  return true;
}
