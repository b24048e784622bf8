/*
 * Defines the OpenGL function pointers, fills them through the caller's loader, and keeps the
 * loaded flag and context generation that GPU resources check before reusing or deleting their
 * names.
 */
#include "platform/render/gl.h"

#include <string>

#include "platform/core/log.h"

namespace platform::gl {

#define PLATFORM_GL_DEFINE(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
PLATFORM_GL_FUNCS(PLATFORM_GL_DEFINE)
#undef PLATFORM_GL_DEFINE

namespace {
bool g_loaded = false;
uint32_t g_generation = 0;
Stats g_stats;
}  // namespace

bool Load(ProcLoader loader) {
  // Cleared first, because the loading macro returns on the first missing name and must leave
  // Loaded() false and the generation unchanged.
  g_loaded = false;
#define PLATFORM_GL_LOAD(UPPER, Name)                                        \
  Name = reinterpret_cast<PFNGL##UPPER##PROC>(loader("gl" #Name));           \
  if (Name == nullptr) {                                                     \
    Log::Error(std::string("gl: missing entry point gl") + #Name);           \
    return false;                                                            \
  }
  PLATFORM_GL_FUNCS(PLATFORM_GL_LOAD)
#undef PLATFORM_GL_LOAD
  g_loaded = true;
  ++g_generation;
  return true;
}

bool Loaded() { return g_loaded; }

void Unload() { g_loaded = false; }

uint32_t Generation() { return g_generation; }

Stats& FrameStats() { return g_stats; }

}  // namespace platform::gl
