// The floor for start-up and for a still screen: a bare SDL2 + OpenGL program that opens the
// game's window with the game's context settings, clears it and swaps once, then says so the way
// the game does. With --paced it goes on clearing and swapping at 60 Hz until it is stopped, as
// the cheapest window that keeps presenting would.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  bool paced = argc > 1 && std::strcmp(argv[1], "--paced") == 0;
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
  const auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  clearColor(0.5f, 0.7f, 0.9f, 1.0f);
  clear(0x00004000 /* GL_COLOR_BUFFER_BIT */);
  SDL_GL_SwapWindow(window);
  std::fprintf(stderr, "first frame presented\n");
  std::fflush(stderr);
  for (auto deadline = std::chrono::steady_clock::now(); paced;) {
    deadline += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(deadline);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_QUIT) paced = false;
    }
    clear(0x00004000);
    SDL_GL_SwapWindow(window);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
