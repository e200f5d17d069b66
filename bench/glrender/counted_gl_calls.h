// The GL entry points the benchmarks count: every one the wrappers know, so that their
// sum is a frame's call count.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "host/gl/gl_video.h"

namespace bench_gl {

inline const std::set<std::string> &CountedGlCalls() {
  static const std::set<std::string> names = {
      "glDrawElements",
      "glDrawArrays",
      "glDrawRangeElements",
      "glDrawRangeElementsBaseVertex",
      "glBindTexture",
      "glUniformMatrix4fv",
      "glUniform4f",
      "glUniform4fv",
      "glUniform1i",
      "glUniform1f",
      "glBufferData",
      "glBufferSubData",
      "glMapBufferRange",
      "glFlushMappedBufferRange",
      "glBindBuffer",
      "glBindVertexArray",
      "glVertexAttribPointer",
      "glEnableVertexAttribArray",
      "glDisableVertexAttribArray",
      "glUseProgram",
      "glTexImage2D",
      "glTexSubImage2D",
      "glTexParameteri",
      "glTexParameterf",
      "glActiveTexture",
      "glEnable",
      "glDisable",
      "glBlendFunc",
      "glDepthMask",
      "glDepthFunc",
      "glViewport",
      "glScissor",
      "glClear",
      "glClearColor",
      "glPixelStorei",
      "glGetError",
      "glGetIntegerv",
      "glGetFloatv",
      "glBindFramebuffer",
      "glBlitFramebuffer",
      "glFinish",
      "glFlush",
      "glDepthRangef",
      "glCullFace",
  };
  return names;
}

// The calls recorded of the counted entry points since recording began.
inline size_t CountedGlCallTotal() {
  size_t total = 0;
  for (const std::string &name : CountedGlCalls()) total += host::gl::RecordedCalls(name);
  return total;
}

}  // namespace bench_gl
