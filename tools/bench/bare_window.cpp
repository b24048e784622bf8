// The floor for start-up: a bare SDL2 + OpenGL program that opens the game's window with the
// game's context settings, clears it and swaps once, then says so the way the game does.
#include <SDL.h>

#include <cstdio>

int main() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 1;
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"))(0.5f, 0.7f, 0.9f, 1.0f);
  reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"))(0x00004000 /* GL_COLOR_BUFFER_BIT */);
  SDL_GL_SwapWindow(window);
  std::fprintf(stderr, "first frame presented\n");
  std::fflush(stderr);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
