// The generated programs of the emulation: one per flag set (attributes present, alpha
// test, fog), built on first use from two templates preceded by #define lines, cached in
// a fixed number of slots, and fed uniforms only when they changed.
#include <stdarg.h>
#include <string.h>

#include "glrender/gl2_shim/gl2_shim.h"

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

}  // namespace

// Indexed by flag bit, so the order here must match the bit numbers. Each name becomes a #define
// in the generated source, and the attribute names also become the LOC_ macros the templates use
// for layout locations.
const char *const gl2wrap_flag_name[GL2_FLAG_MAX] = {
    "ATTR_POSITION", "ATTR_COLOR", "ATTR_TEXCOORD0", "ATTR_TEXCOORD1", "FEAT_ALPHA_TEST", "FEAT_FOG", "ATTR_NORMAL",
};

namespace {

// The generated #define lines are placed ahead of this text. For VER up to 300, layout() expands
// to nothing. Below 300, in and out become attribute and varying, so one body serves every version
// in the ladder. Outputs exist only for the attributes whose flag is set.
const char kVertexTemplate[] =
    "#if VER <= 300\n"
    "#define layout(x)\n"
    "#endif\n"
    "#if VER < 300\n"
    "#define in attribute\n"
    "#define out varying\n"
    "#endif\n"
    "layout(location = LOC_ATTR_POSITION) in vec3 inPosition;\n"
    "#if ATTR_COLOR\n"
    "layout(location = LOC_ATTR_COLOR) in vec4 inColor;\n"
    "out vec4 vColor;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD0\n"
    "layout(location = LOC_ATTR_TEXCOORD0) in vec2 inTexCoord0;\n"
    "out vec2 vTexCoord0;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD1\n"
    "layout(location = LOC_ATTR_TEXCOORD1) in vec2 inTexCoord1;\n"
    "out vec2 vTexCoord1;\n"
    "#endif\n"
    "#if ATTR_NORMAL\n"
    "in vec3 inNormal;\n"
    "out vec3 vNormal;\n"
    "#endif\n"
    "uniform mat4 uMVP;\n"
    "uniform float uPointSize;\n"
    "void main()\n"
    "{\n"
    "gl_Position = uMVP * vec4(inPosition,1.0);\n"
    "gl_PointSize = uPointSize;\n"
    "#if ATTR_COLOR\n"
    "vColor = inColor;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD0\n"
    "vTexCoord0 = inTexCoord0;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD1\n"
    "vTexCoord1 = inTexCoord1;\n"
    "#endif\n"
    "#if ATTR_NORMAL\n"
    "vNormal = inNormal;\n"
    "#endif\n"
    "}\n";

// Texture unit 1 mixes between modulate (uTex1Add 0) and add (uTex1Add 1). Alpha test discards
// when alpha is at or below the reference. Fog is exponential: with uFog.w 0.01 and distance 100,
// fogRate is exp(-1), about 0.37, so about 63% of the fog colour is blended in.
const char kFragmentTemplate[] =
    "#if VER <= 300\n"
    "#define layout(x)\n"
    "#endif\n"
    "#if VER < 300\n"
    "#define out attribute\n"
    "#define in varying\n"
    "#define texture texture2D\n"
    "#endif\n"
    "#if VER >= 130 || VER == 100\n"
    "precision mediump float;\n"
    "#endif\n"
    "#if VER == 100\n"
    "#define PREC mediump\n"
    "#else\n"
    "#define PREC\n"
    "#endif\n"
    "#if ATTR_TEXCOORD0\n"
    "uniform sampler2D uTex0;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD1\n"
    "uniform sampler2D uTex1;\n"
    "uniform float uTex1Add;\n"
    "#endif\n"
    "#if FEAT_ALPHA_TEST\n"
    "uniform float uAlphaTest;\n"
    "#endif\n"
    "#if FEAT_FOG\n"
    "uniform PREC vec4 uFog;\n"
    "#endif\n"
    "uniform PREC vec4 uColor;\n"
    "#if ATTR_COLOR\n"
    "in PREC vec4 vColor;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD0\n"
    "in PREC vec2 vTexCoord0;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD1\n"
    "in PREC vec2 vTexCoord1;\n"
    "#endif\n"
    "#if ATTR_NORMAL\n"
    "in PREC vec3 vNormal;\n"
    "#endif\n"
    "#if VER >= 300\n"
    "layout(location = 0) out vec4 oFragColor;\n"
    "#else\n"
    "#define oFragColor gl_FragColor\n"
    "#endif\n"
    "void main()\n"
    "{\n"
    "#if ATTR_COLOR\n"
    "vec4 c = vColor;\n"
    "#else\n"
    "vec4 c = uColor;\n"
    "#endif\n"
    "#if ATTR_TEXCOORD0\n"
    "c = c * texture(uTex0, vTexCoord0);\n"
    "#endif\n"
    "#if ATTR_TEXCOORD1\n"
    "vec4 t1 = texture(uTex1, vTexCoord1);\n"
    "c = mix(c * t1, vec4(c.rgb + t1.rgb, c.a * t1.a), uTex1Add);\n"
    "#endif\n"
    "#if FEAT_ALPHA_TEST\n"
    "if(c.a <= uAlphaTest)\n"
    "discard;\n"
    "#endif\n"
    "#if FEAT_FOG\n"
    "float fogDist = gl_FragCoord.z / gl_FragCoord.w;\n"
    "float fogRate = clamp(exp(-uFog.w * fogDist), 0.0, 1.0);\n"
    "c.rgb = mix(uFog.rgb, c.rgb, fogRate);\n"
    "#endif\n"
    "oFragColor = c;\n"
    "}\n";

// The flag sets nearly every frame uses, built at start-up.
const GLuint kPrebuiltFlags[] = {0x01, 0x05, 0x07, 0x15, 0x21, 0x25, 0x27, 0x35};
// Counts the prebuilt entries; both the start-up loop and its progress message use it.
constexpr int kPrebuiltCount = sizeof(kPrebuiltFlags) / sizeof(kPrebuiltFlags[0]);

// The versions tried, newest first.
const uint32_t kVersionLadder[] = {310, 300, 110, 100};

// Shared by compile and link failures, so it holds only the latest log.
char g_shaderLog[GL2_LOG_SIZE];

// Appends formatted text to a bounded buffer; what does not fit is cut.
void GL2_Append(char *out, int size, int *length, const char *fmt, ...) QORV_PRINTF_LIKE(4, 5);
// Keeps length at or below size-1 so the terminator always fits. Once the buffer is full, further
// calls return at once.
void GL2_Append(char *out, int size, int *length, const char *fmt, ...) {
  if (*length >= size - 1) return;
  va_list args;
  va_start(args, fmt);
  // A negative result, or one that would run past the buffer, pins length at size-1, which marks
  // the text as cut and stops later appends.
  const int written = Q_vsnprintf(out + *length, static_cast<size_t>(size - *length), fmt, args);
  va_end(args);
  if (written < 0 || *length + written > size - 1)
    *length = size - 1;
  else
    *length += written;
}

// Status starts at 0, so a missing query entry point reads as failure rather than as success.
void GL2_ReadShaderStatus(GLuint object, GLenum pname, GLint *status) {
  *status = 0;
  if (pglGetObjectParameterivARB != nullptr) pglGetObjectParameterivARB(object, pname, status);
}

void GL2_ReadProgramStatus(GLuint program, GLint *status) {
  *status = 0;
  // Prefers the program query and falls back to the object-parameter form with its own enum.
  if (pglGetProgramivARB != nullptr)
    pglGetProgramivARB(program, GL_LINK_STATUS, status);
  else if (pglGetObjectParameterivARB != nullptr)
    pglGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, status);
}

// Value-initialising the slot sets flags to 0, which is how the cache marks a slot as free.
void GL2_FreeSlot(gl2wrap_prog_t *prog) { *prog = gl2wrap_prog_t{}; }

}  // namespace

// Returns the text length without its terminator, or 0 when there is no buffer.
int GL2_BuildShaderSource(GLuint flags, GLenum type, uint32_t version, char *out, int size) {
  if (out == nullptr || size <= 0) return 0;
  int length = 0;
  out[0] = '\0';
  // Versions 300 and 310 get the es suffix; 110 and 100 do not. For example, 300 yields "#version
  // 300 es" followed by "#define VER 300".
  const bool es = version >= 300 && version < 330;
  GL2_Append(out, size, &length, "#version %d%s\n", static_cast<int>(version), es ? " es" : "");
  GL2_Append(out, size, &length, "#define VER %d\n", static_cast<int>(version));
  for (int i = 0; i < GL2_FLAG_MAX; ++i)
    GL2_Append(out, size, &length, "#define %s %d\n", gl2wrap_flag_name[i], static_cast<int>(flags & (1u << i)));
  // Only version 310 in the ladder gets LOC_ macros. For older versions, layout() is emptied, so
  // the macros would go unused.
  if (version > 309) {
    int location = 0;
    for (int i = 0; i < GL2_ATTR_MAX; ++i) {
      if ((flags & (1u << i)) == 0) continue;
      // Locations are numbered consecutively over the set attribute bits. With bits 0 and 2 set,
      // position gets 0 and the next attribute gets 1, which matches the attridx numbering in
      // GL2_GetProg.
      GL2_Append(out, size, &length, "#define LOC_%s %d\n", gl2wrap_flag_name[i], location++);
    }
  }
  GL2_Append(out, size, &length, "%s", type == GL_FRAGMENT_SHADER ? kFragmentTemplate : kVertexTemplate);
  return length;
}

GLuint GL2_GenerateShader(gl2wrap_prog_t *prog, GLenum type) {
  char source[GL2_SOURCE_SIZE];
  // The source is built from prog->flags, so the caller must set flags before calling.
  const GLint length = GL2_BuildShaderSource(prog->flags, type, ctx.config.version, source, sizeof(source));

  const GLuint shader = pglCreateShaderObjectARB(type);
  if (shader == 0) return 0;
  const GLcharARB *text = source;
  pglShaderSourceARB(shader, 1, &text, &length);
  pglCompileShaderARB(shader);

  GLint status = 0;
  GL2_ReadShaderStatus(shader, GL_COMPILE_STATUS, &status);
  // On failure, the log and full source are printed and the shader is deleted. A return of 0 is
  // the only failure signal.
  if (status == 0) {
    g_shaderLog[0] = '\0';
    if (pglGetInfoLogARB != nullptr) {
      GLsizei written = 0;
      pglGetInfoLogARB(shader, sizeof(g_shaderLog) - 1, &written, g_shaderLog);
      if (written < 0) written = 0;
      if (written > static_cast<GLsizei>(sizeof(g_shaderLog) - 1)) written = sizeof(g_shaderLog) - 1;
      g_shaderLog[written] = '\0';
    }
    gEngfuncs.Con_Reportf("^1Error: ^7%s( 0x%04x, 0x%x ): compile failed: %s\n", "GL2_GenerateShader", prog->flags,
                          type, g_shaderLog);
    gEngfuncs.Con_DPrintf("Shader text:\n%s\n\n", source);
    pglDeleteObjectARB(shader);
    return 0;
  }
  return shader;
}

gl2wrap_prog_t *GL2_GetProg(GLuint flags) {
  // Fast path for repeated draws with the same flags.
  if (ctx.streams.cur_prog != nullptr && ctx.streams.cur_prog->flags == flags) return ctx.streams.cur_prog;

  gl2wrap_prog_t *prog = nullptr;
  // A single pass finds either the slot already built for these flags or the first free one.
  // Because free slots have flags 0, a flags value of 0 is never cached; GL2_SetProg handles 0 by
  // itself.
  for (gl2wrap_prog_t &slot : ctx.streams.progs) {
    if (slot.flags == flags) return &slot;
    if (slot.flags == 0 && prog == nullptr) prog = &slot;
  }
  if (prog == nullptr) {
    // When every slot holds other flags, this reports the problem and returns null.
    gEngfuncs.Host_Error("%s: Ran out of program slots for 0x%04x\n", "GL2_GetProg", flags);
    return nullptr;
  }

  gEngfuncs.Con_DPrintf("^2Note: ^7%s: Generating progs for 0x%04x\n", "GL2_GetProg", flags);
  // Claims the slot and gives GL2_GenerateShader the flags it reads. Both failure paths below
  // reset the slot so it can be reused.
  prog->flags = flags;
  const GLuint vertex = GL2_GenerateShader(prog, GL_VERTEX_SHADER);
  // The fragment shader is compiled only if the vertex shader succeeded.
  const GLuint fragment = vertex != 0 ? GL2_GenerateShader(prog, GL_FRAGMENT_SHADER) : 0;
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0) pglDeleteObjectARB(vertex);
    GL2_FreeSlot(prog);
    return nullptr;
  }

  const GLuint glprog = pglCreateProgramARB();
  pglAttachShaderARB(glprog, vertex);
  pglAttachShaderARB(glprog, fragment);

  int location = 0;
  for (int i = 0; i < GL2_ATTR_MAX; ++i) {
    // Absent attributes get -1, which the VAO setup and the sampler uniforms test for.
    if ((flags & (1u << i)) == 0) {
      prog->attridx[i] = -1;
      continue;
    }
    prog->attridx[i] = location;
    // Version 310 states the locations in the source.
    if (ctx.config.version <= 300) pglBindAttribLocationARB(glprog, location, gl2wrap_attr_name[i]);
    ++location;
  }

  pglLinkProgramARB(glprog);
  // The linked program keeps what it needs, so the shader objects are dropped straight away,
  // before the link status is even read.
  pglDetachShaderARB(glprog, vertex);
  pglDetachShaderARB(glprog, fragment);
  pglDeleteObjectARB(vertex);
  pglDeleteObjectARB(fragment);

  GLint status = 0;
  GL2_ReadProgramStatus(glprog, &status);
  if (status == 0) {
    g_shaderLog[0] = '\0';
    GLsizei written = 0;
    if (pglGetProgramInfoLogARB != nullptr)
      pglGetProgramInfoLogARB(glprog, sizeof(g_shaderLog) - 1, &written, g_shaderLog);
    else if (pglGetInfoLogARB != nullptr)
      pglGetInfoLogARB(glprog, sizeof(g_shaderLog) - 1, &written, g_shaderLog);
    if (written < 0) written = 0;
    if (written > static_cast<GLsizei>(sizeof(g_shaderLog) - 1)) written = sizeof(g_shaderLog) - 1;
    g_shaderLog[written] = '\0';
    gEngfuncs.Con_Reportf("^1Error: ^7%s: Failed linking progs for 0x%04x!\n%s\n", "GL2_GetProg", flags, g_shaderLog);
    GL2_FreeSlot(prog);
    if (pglDeleteProgramARB != nullptr)
      pglDeleteProgramARB(glprog);
    else
      pglDeleteObjectARB(glprog);
    return nullptr;
  }

  prog->glprog = glprog;
  // A location of -1 means the uniform was compiled out for these flags. GL2_SetProg skips those
  // uniforms.
  prog->upointsize = pglGetUniformLocationARB(glprog, "uPointSize");
  prog->ucolor = pglGetUniformLocationARB(glprog, "uColor");
  prog->ualpha = pglGetUniformLocationARB(glprog, "uAlphaTest");
  prog->utex0 = pglGetUniformLocationARB(glprog, "uTex0");
  prog->utex1 = pglGetUniformLocationARB(glprog, "uTex1");
  prog->ufog = pglGetUniformLocationARB(glprog, "uFog");
  prog->uMVP = pglGetUniformLocationARB(glprog, "uMVP");
  prog->utex1add = pglGetUniformLocationARB(glprog, "uTex1Add");

  const GLuint cycles = ctx.config.cycle_buffers;
  // One vertex array per cycle buffer. Each array points the present attributes at that cycle's
  // buffer, so drawing needs only a bind.
  if (ctx.config.vao_mandatory) {
    prog->vao_begin = static_cast<GLuint *>(Mem_Calloc(r_temppool, cycles * sizeof(GLuint)));
    if (prog->vao_begin != nullptr) pglGenVertexArrays(static_cast<GLsizei>(cycles), prog->vao_begin);
  }

  // The program is made current only so the sampler units can be set. The previous program is
  // restored afterwards, so the caller's binding is left as it was.
  pglUseProgramARB(glprog);
  if (ctx.config.vao_mandatory && prog->vao_begin != nullptr) {
    for (int i = 0; i < GL2_ATTR_MAX; ++i) {
      if (prog->attridx[i] < 0 || ctx.streams.attrbufobj[i] == nullptr) continue;
      for (GLuint k = 0; k < cycles; ++k) {
        GL2_BindVertexArray(prog->vao_begin[k]);
        pglEnableVertexAttribArrayARB(prog->attridx[i]);
        GL2_BindArrayBuffer(ctx.streams.attrbufobj[i][k]);
        pglVertexAttribPointerARB(prog->attridx[i], gl2wrap_attr_size[i], GL_FLOAT, GL_FALSE, 0, nullptr);
      }
    }
    // The vertex array is unbound first, so that rebinding the caller's array buffer does not
    // write into the last array set up.
    GL2_BindVertexArray(0);
    GL2_BindArrayBuffer(ctx.state.vbo);
  }
  if (prog->attridx[GL2_ATTR_TEXCOORD0] >= 0) pglUniform1iARB(prog->utex0, 0);
  if (prog->attridx[GL2_ATTR_TEXCOORD1] >= 0) pglUniform1iARB(prog->utex1, 1);
  pglUseProgramARB(ctx.streams.cur_prog != nullptr ? ctx.streams.cur_prog->glprog : 0);

  gEngfuncs.Con_DPrintf("^2Note: ^7%s: Generated progs for 0x%04x\n", "GL2_GetProg", flags);
  return prog;
}

gl2wrap_prog_t *GL2_SetProg(GLuint flags) {
  // Flags 0, or a build that failed, leaves no program in use and cur_prog null.
  gl2wrap_prog_t *prog = flags != 0 ? GL2_GetProg(flags) : nullptr;
  if (prog == nullptr) {
    pglUseProgramARB(0);
    ctx.streams.cur_prog = nullptr;
    return nullptr;
  }

  // A newly bound program may hold stale uniforms, so switching forces the full upload below.
  if (prog != ctx.streams.cur_prog) {
    pglUseProgramARB(prog->glprog);
    ctx.streams.uchanged = true;
  }
  if (ctx.streams.uchanged) {
    if (prog->upointsize >= 0) pglUniform1fARB(prog->upointsize, ctx.streams.point_size);
    if (prog->ualpha >= 0) pglUniform1fARB(prog->ualpha, ctx.streams.alpharef);
    if (prog->ucolor >= 0) pglUniform4fvARB(prog->ucolor, 1, ctx.streams.color);
    if (prog->ufog >= 0) pglUniform4fvARB(prog->ufog, 1, ctx.streams.fog);
    if (prog->utex1add >= 0) pglUniform1fARB(prog->utex1add, ctx.state.tex1_env == GL_ADD ? 1.0f : 0.0f);
    ctx.streams.uchanged = false;
  }

  // Each program has its own bit in the update mask. Changing a matrix sets every bit, and each
  // program clears its bit once it has uploaded the product. For example, flags 0x21 test and
  // clear bit 33.
  const uint64_t bit = 1ull << (flags & 63);
  if ((ctx.matrix.update & bit) != 0) {
    // The projection applies after the model-view.
    const GLfloat *a = ctx.matrix.pr;
    // The product is pr × mv in column-major order, so vertices are transformed by the model-view
    // first.
    const GLfloat *b = ctx.matrix.mv;
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) {
        GLfloat sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
        ctx.matrix.mvp[col * 4 + row] = sum;
      }
    }
    if (prog->uMVP >= 0) pglUniformMatrix4fvARB(prog->uMVP, 1, GL_FALSE, ctx.matrix.mvp);
    ctx.matrix.update &= ~bit;
  }

  ctx.streams.cur_prog = prog;
  return prog;
}

bool GL2_InitProgs(void) {
  size_t step = 0;
  // Version 100 starts at the ladder's last entry, so it is tried only once. Any other version is
  // first tried as configured, and each failed pass then moves to the next ladder entry.
  if (ctx.config.version == 100) step = sizeof(kVersionLadder) / sizeof(kVersionLadder[0]) - 1;
  for (;;) {
    gEngfuncs.Con_DPrintf("^2Note: ^7GL2_InitProgs: Pre-generating %u progs, version %d...\n", kPrebuiltCount,
                          static_cast<int>(ctx.config.version));
    bool all = true;
    for (GLuint flags : kPrebuiltFlags) {
      // One failure abandons the whole pass for this version.
      if (GL2_GetProg(flags) == nullptr) {
        all = false;
        break;
      }
    }
    if (all) return true;
    if (++step >= sizeof(kVersionLadder) / sizeof(kVersionLadder[0])) break;
    ctx.config.version = kVersionLadder[step];
  }
  gEngfuncs.Host_Error("%s: Failed to compile shaders!\n", "GL2_ShimInit");
  return false;
}

void GL2_FreeProgs(bool delete_gl) {
  // With delete_gl false, no GL call is made; only the pool memory and the slots are released.
  if (delete_gl && pglUseProgramARB != nullptr) pglUseProgramARB(0);
  for (gl2wrap_prog_t &prog : ctx.streams.progs) {
    if (prog.flags == 0) continue;
    if (delete_gl) {
      if (prog.vao_begin != nullptr && pglDeleteVertexArrays != nullptr)
        pglDeleteVertexArrays(static_cast<GLsizei>(ctx.config.cycle_buffers), prog.vao_begin);
      if (pglDeleteProgramARB != nullptr)
        pglDeleteProgramARB(prog.glprog);
      else if (pglDeleteObjectARB != nullptr)
        pglDeleteObjectARB(prog.glprog);
    }
    if (prog.vao_begin != nullptr) Mem_Free(prog.vao_begin);
    GL2_FreeSlot(&prog);
  }
  // Cleared so the next GL2_SetProg binds again instead of trusting a freed slot.
  ctx.streams.cur_prog = nullptr;
}
