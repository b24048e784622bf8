#include "platform/render/gl.h"

#include <string>

#include "platform/core/log.h"

namespace platform::gl {

#define QUINTARO_GL_DEFINE(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
QUINTARO_GL_FUNCS(QUINTARO_GL_DEFINE)
#undef QUINTARO_GL_DEFINE

namespace {
bool g_loaded = false;
uint32_t g_generation = 0;
Stats g_stats;
}  // namespace

bool Load(ProcLoader loader) {
  g_loaded = false;
#define QUINTARO_GL_LOAD(UPPER, Name)                                        \
  Name = reinterpret_cast<PFNGL##UPPER##PROC>(loader("gl" #Name));           \
  if (Name == nullptr) {                                                     \
    Log::Error(std::string("gl: missing entry point gl") + #Name);           \
    return false;                                                            \
  }
  QUINTARO_GL_FUNCS(QUINTARO_GL_LOAD)
#undef QUINTARO_GL_LOAD
  g_loaded = true;
  ++g_generation;
  return true;
}

bool Loaded() { return g_loaded; }

void Unload() { g_loaded = false; }

uint32_t Generation() { return g_generation; }

Stats& FrameStats() { return g_stats; }

}  // namespace platform::gl
