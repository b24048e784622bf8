#include "platform/render/shader.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/program_cache.h"

namespace platform::render {

Shader::~Shader() {
  if (program_ != 0 && gl::Loaded()) gl::DeleteProgram(program_);
}

namespace {

// Returns 0 on failure with the driver's log in `error`; on success the caller owns the shader and
// must delete it.
GLuint CompileStage(GLenum stage, std::string_view body, bool gles, std::string* error) {
  const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                  : "#version 330 core\n";
  // The version line has to come before any other code, so it goes in front of the body. The copy
  // also gives the text a terminating zero, which the null length array passed to ShaderSource
  // relies on and a string_view does not promise.
  const std::string source = header + std::string(body);
  const char* text = source.c_str();
  const GLuint shader = gl::CreateShader(stage);
  gl::ShaderSource(shader, 1, &text, nullptr);
  gl::CompileShader(shader);
  GLint ok = 0;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least two bytes, and the last is held back from the driver, so the log ends in a zero
    // even when the reported length is 0.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(log.size() - 1), nullptr, log.data());
    if (error != nullptr) *error = log.data();
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool Shader::Compile(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles,
                     std::string* error) {
  const uint64_t kept = ProgramCache::Key(vertex, fragment, gles);
  if (kept != 0) {
    program_ = gl::CreateProgram();
    if (ProgramCache::Load(name, program_, kept)) return true;
    gl::DeleteProgram(program_);
    program_ = 0;
  }
  std::string why;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, gles, &why);
  if (vs == 0) {
    if (error != nullptr) *error = std::string(name) + " vertex: " + why;
    return false;
  }
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, gles, &why);
  if (fs == 0) {
    gl::DeleteShader(vs);
    if (error != nullptr) *error = std::string(name) + " fragment: " + why;
    return false;
  }
  program_ = gl::CreateProgram();
  gl::AttachShader(program_, vs);
  gl::AttachShader(program_, fs);
  if (kept != 0) gl::ProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  gl::LinkProgram(program_);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    gl::GetProgramInfoLog(program_, sizeof(log) - 1, nullptr, log);
    if (error != nullptr) *error = std::string(name) + " link: " + log;
    gl::DeleteProgram(program_);
    program_ = 0;
    return false;
  }
  ProgramCache::Store(name, program_, kept);
  return true;
}

void Shader::Use() const { gl::UseProgram(program_); }

// A result of -1 is cached too, so a missing uniform costs one driver query; GL silently ignores
// values sent to -1.
int Shader::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int location = gl::GetUniformLocation(program_, uniform);
  locations_.emplace(uniform, location);
  return location;
}

// The glUniform calls write to the program in use, not to this object's, so call Use() before any
// Set.
void Shader::Set(const char* u, int v) { gl::Uniform1i(Location(u), v); }
void Shader::Set(const char* u, float v) { gl::Uniform1f(Location(u), v); }
void Shader::Set(const char* u, glm::vec2 v) { gl::Uniform2f(Location(u), v.x, v.y); }
void Shader::Set(const char* u, glm::vec3 v) { gl::Uniform3f(Location(u), v.x, v.y, v.z); }
void Shader::Set(const char* u, glm::vec4 v) { gl::Uniform4f(Location(u), v.x, v.y, v.z, v.w); }
// No transpose: glm stores matrices by column, as GL expects.
void Shader::Set(const char* u, const glm::mat4& v) { gl::UniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }

// ---------------------------------------------------------------------------------------------
// Built-in sources. Keep to the GLSL ES 3.00 subset: no uniform layout qualifiers, no implicit
// int-to-float conversion, explicit precision comes from the header.
// ---------------------------------------------------------------------------------------------
namespace shaders {

// The model matrix arrives as four column attributes, 4 to 7. For the normal, a scale of 2 along x
// gives n.x * 2 / 4, half as much, as the inverse-transpose would; the 1e-8 floor avoids dividing
// by zero on a flattened axis.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vLightPos;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of a rotation-scale matrix without inverse(): divide by squared scale.
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vLightPos;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uReceiveShadows;
uniform int uUnlit;
uniform int uHatched;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
layout(location = 0) out vec4 fragColor;

float ShadowFactor(vec3 n) {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slope-scaled bias keeps grazing faces free of acne.
  float bias = max(0.0025 * (1.0 - dot(n, -uLightDir)), 0.0008);
  // Four compares, each a bilinear 2 x 2 test, overlapping: a smooth edge about four texels wide
  // for under half the taps of a 3 x 3 pattern.
  vec2 d = 0.5 * uShadowTexel;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z - bias));
  return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 color = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // Faces turned from the light get no direct light to shade: no taps for them.
    float shadow = (uReceiveShadows != 0 && diffuse > 0.0) ? ShadowFactor(n) : 1.0;
    // A soft wrap term keeps the unlit side from going flat grey: the low-poly look wants colour.
    float wrap = max(dot(n, -uLightDir) * 0.5 + 0.5, 0.0) * 0.15;
    color = base.rgb * (uAmbient + uLightColor * (diffuse * shadow + wrap));
  }
  color += vEmission.rgb;
  if (uHatched != 0) {
    // Stripes half a unit wide across x + y, edges smoothed over a pixel.
    float s = fract((vWorld.x + vWorld.y) * 1.0);
    float edge = fwidth((vWorld.x + vWorld.y) * 1.0) + 1e-4;
    float band = smoothstep(0.5 - edge, 0.5 + edge, s) * (1.0 - smoothstep(1.0 - edge, 1.0, s));
    color *= mix(1.0, 0.6, band);
  }
  if (uFog != 0) {
    float d = distance(vWorld, uCameraPos);
    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    color = mix(uFogColor.rgb, color, f);
  }
  fragColor = vec4(color, base.a);
}
)";

// Attribute locations match the lit shader's, so the same mesh and instance layout serves both.
// Both need the same uLightViewProj, or the stored depths would not compare.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// The shadow map needs only depth, which the pipeline writes by itself.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Draw three vertices: indices 0, 1, 2 give (-1,-1), (3,-1), (-1,3). Depth lands exactly on the
// far plane, so a strict less-than test against a buffer cleared to 1 would reject the sky.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen, made from the vertex index alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs from the pixel's near-plane point to its far-plane point, each divided by w. A
// level ray gives t = 0.3, close to the pure horizon colour at 0.35; the top colour is reached at
// dir.y of about 0.29, the bottom one at -0.125.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec4 uSkyTop;
uniform vec4 uSkyBottom;
uniform vec4 uSkyHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = clamp(dir.y * 2.4 + 0.3, 0.0, 1.0);
  vec3 low = mix(uSkyBottom.rgb, uSkyHorizon.rgb, smoothstep(0.0, 0.35, t));
  vec3 color = mix(low, uSkyTop.rgb, smoothstep(0.35, 1.0, t));
  fragColor = vec4(color, 1.0);
}
)";

// Positions are used as they come, with no model matrix, so vertices must already be in the space
// uViewProj expects.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Fog changes colour but leaves alpha alone, so transparent texels stay transparent at any
// distance.
const char* const kSpriteFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  if (uFog != 0) {
    float d = distance(vWorld, uCameraPos);
    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c.rgb = mix(uFogColor.rgb, c.rgb, f);
  }
  fragColor = c;
}
)";

// A picture stretched over the whole target: one triangle from the vertex index, as the sky.
// A draw of our own rather than a framebuffer blit, whose first use costs a software driver
// a few hundred milliseconds of internal shader building mid-play.
const char* const kCopyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

// The interface's untextured shapes: the vertex colour alone. A software rasteriser spends most
// of a sprite's pixel on its texture fetch, and panels, bars and discs need none.
const char* const kShapeFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace shaders
}  // namespace platform::render
