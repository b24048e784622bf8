#pragma once
// GLSL programs. Sources are written once in the common subset of GLSL 3.30 and GLSL ES 3.00;
// Compile() prepends the right version line for the current context.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat4x4.hpp>

namespace platform::render {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Returns false and fills `error` with the driver's log on failure.
  bool Compile(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles,
               std::string* error);
  void Use() const;
  int Location(const char* uniform);  // cached; -1 when the driver optimised it away

  void Set(const char* u, int v);
  void Set(const char* u, float v);
  void Set(const char* u, glm::vec2 v);
  void Set(const char* u, glm::vec3 v);
  void Set(const char* u, glm::vec4 v);
  void Set(const char* u, const glm::mat4& v);

  uint32_t program() const { return program_; }

 private:
  uint32_t program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

// The engine's built-in programs, by their source names.
namespace shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kShapeFragment;
extern const char* const kCopyVertex;
extern const char* const kCopyFragment;
}  // namespace shaders

}  // namespace platform::render
