#include "platform/render/renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/instance_layout.h"

namespace platform::render {

// ---------------------------------------------------------------------------------------------
// RenderTexture
// ---------------------------------------------------------------------------------------------
RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
  PLATFORM_ASSERT(gl::Loaded(), "render textures need a GL context");
  PLATFORM_ASSERT(width > 0 && height > 0, "render texture needs a positive size");
  gl::GenTextures(1, &color_);
  gl::BindTexture(GL_TEXTURE_2D, color_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::GenFramebuffers(1, &fbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  EnsureDepth();
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("render texture: framebuffer incomplete");
    gl::DeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  texture_ = Texture::WrapGpu(color_, width, height);
}

RenderTexture::~RenderTexture() {
  if (!gl::Loaded()) return;
  if (fbo_ != 0) gl::DeleteFramebuffers(1, &fbo_);
  if (depth_ != 0) gl::DeleteRenderbuffers(1, &depth_);
  gl::DeleteTextures(1, &color_);
}

void RenderTexture::EnsureDepth() {
  if (depth_ != 0 || fbo_ == 0 || !gl::Loaded()) return;
  GLint previous = 0;
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  gl::GenRenderbuffers(1, &depth_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void RenderTexture::DropDepth() {
  if (depth_ == 0 || fbo_ == 0 || !gl::Loaded()) return;
  GLint previous = 0;
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  gl::DeleteRenderbuffers(1, &depth_);
  depth_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------
Renderer::~Renderer() {
  // ready_ is set as Init's last step, so past this check every object below has been created.
  if (!gl::Loaded() || !ready_) return;
  gl::DeleteBuffers(1, &instanceBuffer_);
  gl::DeleteBuffers(1, &effectVbo_);
  gl::DeleteBuffers(1, &effectIbo_);
  gl::DeleteVertexArrays(1, &effectVao_);
  gl::DeleteVertexArrays(1, &emptyVao_);
  gl::DeleteFramebuffers(1, &shadowFbo_);
  gl::DeleteTextures(1, &shadowTexture_);
}

bool Renderer::Init(bool gles, std::string* error) {
  if (!gl::Loaded()) {
    if (error != nullptr) *error = "no GL context";
    return false;
  }
  gles_ = gles;
  if (!sprite_.Compile("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, gles, error)) return false;
  gl::GenBuffers(1, &instanceBuffer_);
  gl::GenVertexArrays(1, &emptyVao_);

  gl::GenVertexArrays(1, &effectVao_);
  gl::GenBuffers(1, &effectVbo_);
  gl::GenBuffers(1, &effectIbo_);
  gl::BindVertexArray(effectVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  gl::EnableVertexAttribArray(kAttribPosition);
  gl::VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, position)));
  gl::EnableVertexAttribArray(kAttribUv);
  gl::VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
  gl::EnableVertexAttribArray(kAttribColor);
  gl::VertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIbo_);
  gl::BindVertexArray(0);

  ready_ = true;
  return true;
}

bool Renderer::MakeShadowMap() {
  // Depth texture compared by the sampler: the same on desktop GL and ES 3.0.
  gl::GenTextures(1, &shadowTexture_);
  gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler with bilinear filtering: each tap is a smooth 2 x 2 test.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::GenFramebuffers(1, &shadowFbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void Renderer::SetShadowMapSize(int size) {
  if (size == shadowSize_ || size <= 0) return;
  shadowSize_ = size;
  if (worldPrograms_ <= 0) return;
  gl::DeleteFramebuffers(1, &shadowFbo_);
  gl::DeleteTextures(1, &shadowTexture_);
  if (!MakeShadowMap()) Log::Error("render: shadow framebuffer incomplete at " + std::to_string(size));
}

bool Renderer::PrepareWorld(std::string* error) {
  if (worldPrograms_ == 0) {
    std::string why;
    bool ok = lit_.Compile("lit", shaders::kLitVertex, shaders::kLitFragment, gles_, &why) &&
              depth_.Compile("depth", shaders::kDepthVertex, shaders::kDepthFragment, gles_, &why) &&
              sky_.Compile("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles_, &why);
    if (ok && !MakeShadowMap()) {
      ok = false;
      why = "shadow framebuffer incomplete";
    }
    worldPrograms_ = ok ? 1 : -1;
    if (!ok) {
      worldError_ = why;
      Log::Error("render: cannot draw the world: " + why);
    }
  }
  if (worldPrograms_ < 0 && error != nullptr) *error = worldError_;
  return worldPrograms_ > 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------
namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

void Renderer::StartTiming(FrameTimes* times) {
  times_ = times;
  if (times_ == nullptr || !ready_) return;
  gl::Finish();
  lapStart_ = Now();
}

void Renderer::Lap(double FrameTimes::*part) {
  if (times_ == nullptr) return;
  gl::Finish();
  const double now = Now();
  times_->*part += now - lapStart_;
  lapStart_ = now;
}

template <typename Draw>
void Renderer::Submit(const PipelineState& state, Draw&& draw) {
  if (!drawn_.Note(state) || !logFirstDraws_) {
    draw();
    return;
  }
  // Waits for the drawing queued so far first, so the time is the draw's own (mostly the
  // driver making its code), not the frame before it still being filled.
  gl::Finish();
  const double start = Now();
  draw();
  Log::Info("render: first draw of " + state.Name() + ": " + std::to_string(static_cast<int>((Now() - start) * 1000.0 + 0.5)) +
            " ms");
}

PipelineState Renderer::StateOf(ProgramId program, const Texture* texture) const {
  PipelineState s;
  s.program = program;
  s.target = target_;
  s.blend = blend_;
  s.sampling = Sampling::Of(texture);
  s.depthTest = depthTest_;
  return s;
}

void Renderer::ApplyBlend(BlendMode mode) {
  blend_ = mode;
  switch (mode) {
    case BlendMode::Opaque:
      gl::Disable(GL_BLEND);
      gl::DepthMask(GL_TRUE);
      break;
    case BlendMode::Transparent:
      gl::Enable(GL_BLEND);
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl::DepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      gl::Enable(GL_BLEND);
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      gl::DepthMask(GL_FALSE);
      break;
  }
}

void Renderer::UploadInstances() {
  const size_t bytes = plan_.instances.size() * sizeof(InstanceData);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Growing to double the need makes reallocation rare. At 96 bytes an instance, 100 instances
  // reserve 19200 bytes, and the buffer then grows again only above 200.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan_.instances.data());
}

// With batching off, a batch is drawn one instance at a time: first 5 and count 3 gives draws at
// 5, 6 and 7. The picture is meant to match and only the number of draw calls differs.
void Renderer::DrawMeshBatch(const Batch& b, Shader& shader, bool depthOnly) {
  if (batching || b.count <= 1) {
    DrawInstances(b, shader, depthOnly);
    return;
  }
  Batch one = b;
  one.count = 1;
  for (uint32_t i = 0; i < b.count; ++i) {
    one.first = b.first + i;
    DrawInstances(one, shader, depthOnly);
  }
}

void Renderer::DrawInstances(const Batch& b, Shader& shader, bool depthOnly) {
  gl::BindVertexArray(b.mesh->vertexArray());
  // ES 3.0 has no base-instance draws, so the instance attributes are re-pointed per batch.
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = static_cast<size_t>(b.first) * sizeof(InstanceData);
  for (unsigned c = 0; c < 4; ++c) {
    gl::EnableVertexAttribArray(kAttribModel + c);
    gl::VertexAttribPointer(kAttribModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    gl::VertexAttribDivisor(kAttribModel + c, 1);
  }
  gl::EnableVertexAttribArray(kAttribInstColor);
  gl::VertexAttribPointer(kAttribInstColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  gl::VertexAttribDivisor(kAttribInstColor, 1);
  gl::EnableVertexAttribArray(kAttribInstEmission);
  gl::VertexAttribPointer(kAttribInstEmission, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, emission)));
  gl::VertexAttribDivisor(kAttribInstEmission, 1);
  Texture* texture = b.texture != nullptr ? b.texture : Texture::White().get();
  if (!depthOnly) {
    texture->Bind(0);
    shader.Set("uUnlit", b.unlit ? 1 : 0);
    shader.Set("uReceiveShadows", b.receiveShadows ? 1 : 0);
    shader.Set("uHatched", b.hatched ? 1 : 0);
    shader.Set("uFog", b.fog ? fogEnabled_ : 0);
  }
  const GLsizei indexCount = static_cast<GLsizei>(b.mesh->indices().size());
  Submit(StateOf(depthOnly ? ProgramId::Depth : ProgramId::Lit, depthOnly ? nullptr : texture), [&] {
    gl::DrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
  });
  if (depthOnly) {
    ++stats_.shadowDrawCalls;
  } else {
    ++stats_.drawCalls;
    stats_.triangles += b.mesh->triangleCount() * static_cast<int>(b.count);
  }
}

void Renderer::UploadEffects(const RenderList& list) {
  const size_t vbytes = list.effectVertices().size() * sizeof(ColorVertex);
  const size_t ibytes = list.effectIndices().size() * sizeof(uint32_t);
  // Nothing can be drawn without both vertices and indices, so the old buffers are left alone.
  if (vbytes == 0 || ibytes == 0) return;
  // Bound first because the index uploads below go to whichever vertex array is bound; otherwise
  // they could overwrite a mesh's indices.
  gl::BindVertexArray(effectVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  if (vbytes > effectVboCapacity_) effectVboCapacity_ = vbytes * 2;
  // Asking for fresh storage each time lets the driver keep the old data for draws still in
  // flight.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectVboCapacity_), nullptr, GL_STREAM_DRAW);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.effectVertices().data());
  if (ibytes > effectIboCapacity_) effectIboCapacity_ = ibytes * 2;
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectIboCapacity_), nullptr, GL_STREAM_DRAW);
  gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.effectIndices().data());
}

bool Renderer::PrepareShapes() {
  if (shapeProgram_ == 0) {
    std::string why;
    shapeProgram_ = shape_.Compile("shape", shaders::kSpriteVertex, shaders::kShapeFragment, gles_, &why) ? 1 : -1;
    if (shapeProgram_ < 0) Log::Error("render: shapes drawn as sprites: " + why);
  }
  return shapeProgram_ > 0;
}

void Renderer::DrawEffects(const RenderList&, const Batch& b) {
  gl::BindVertexArray(effectVao_);
  Texture* texture = b.texture != nullptr ? b.texture : Texture::White().get();
  texture->Bind(0);
  sprite_.Set("uFog", b.fog ? fogEnabled_ : 0);
  Submit(StateOf(ProgramId::Sprite, texture), [&] {
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(b.first) * sizeof(uint32_t)));
  });
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(b.count / 3);
}

void Renderer::Render(const RenderList& list, const CameraView& camera, const Environment& env, glm::ivec2 size,
                      RenderTexture* target) {
  stats_ = {};
  if (!ready_ || size.x <= 0 || size.y <= 0) return;
  if (target != nullptr) target->EnsureDepth();  // a picture drawn again after its depth went
  const glm::vec3 eye = camera.Position();
  const glm::vec3 forward = camera.Forward();
  PlanFrame(list, eye, forward, plan_);
  if ((plan_.opaque.empty() && plan_.transparent.empty() && !env.sky) || !PrepareWorld(nullptr)) {
    // Nothing to draw (or nothing it can draw): the clear alone, with no program to wait for.
    gl::BindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? target->framebuffer() : 0);
    gl::Viewport(0, 0, size.x, size.y);
    gl::ClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (target != nullptr) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  stats_.instances = static_cast<int>(plan_.instances.size());
  UploadInstances();
  UploadEffects(list);
  fogEnabled_ = env.fog ? 1 : 0;
  Lap(&FrameTimes::world);  // planning and uploads

  // Shadow pass: an orthographic light box around the focus point.
  const glm::vec3 lightDir = glm::normalize(env.lightDirection);
  const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float r = env.shadowRadius;
  const glm::mat4 lightView = glm::lookAt(env.shadowCenter - lightDir * r * 2.0f, env.shadowCenter, up);
  const glm::mat4 lightViewProj = glm::ortho(-r, r, -r, r, 0.1f, r * 4.0f) * lightView;
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CCW);
  depthTest_ = true;
  if (env.shadows) {
    target_ = TargetKind::ShadowMap;
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, shadowSize_, shadowSize_);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    depth_.Use();
    depth_.Set("uLightViewProj", lightViewProj);
    for (const Batch& b : plan_.opaque) {
      if (b.castShadows) DrawMeshBatch(b, depth_, true);
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
  }
  Lap(&FrameTimes::shadows);

  target_ = target != nullptr ? TargetKind::Picture : TargetKind::Window;
  gl::BindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? target->framebuffer() : 0);
  gl::Viewport(0, 0, size.x, size.y);
  // A scene camera's view is a mirror (the world is laid out left-handed, as the game expects),
  // which turns anticlockwise faces clockwise on screen.
  const bool mirrored = glm::determinant(glm::mat3(camera.view)) < 0.0f;
  gl::FrontFace(mirrored ? GL_CW : GL_CCW);
  gl::ClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const glm::mat4 viewProj = camera.Projection(aspect) * camera.view;

  if (env.sky) {
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);  // the screen triangle's winding flips with a mirrored view
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(viewProj));
    sky_.Set("uSkyTop", env.skyTop);
    sky_.Set("uSkyHorizon", env.skyHorizon);
    sky_.Set("uSkyBottom", env.skyBottom);
    gl::BindVertexArray(emptyVao_);
    PipelineState state = StateOf(ProgramId::Sky, nullptr);
    state.blend = BlendMode::Opaque;
    state.depthTest = false;
    Submit(state, [] { gl::DrawArrays(GL_TRIANGLES, 0, 3); });
    ++stats_.drawCalls;
    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthMask(GL_TRUE);
  }

  lit_.Use();
  lit_.Set("uViewProj", viewProj);
  lit_.Set("uLightViewProj", lightViewProj);
  lit_.Set("uLightDir", lightDir);
  lit_.Set("uLightColor", env.lightColor);
  lit_.Set("uAmbient", env.ambient);
  lit_.Set("uShadowStrength", env.shadows ? env.shadowStrength : 0.0f);
  lit_.Set("uShadowTexel", glm::vec2(1.5f / static_cast<float>(shadowSize_)));
  lit_.Set("uCameraPos", eye);
  lit_.Set("uFogColor", env.fogColor);
  lit_.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
  lit_.Set("uTexture", 0);
  lit_.Set("uShadowMap", 1);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
  ApplyBlend(BlendMode::Opaque);
  for (const Batch& b : plan_.opaque) DrawMeshBatch(b, lit_, false);

  // Transparent pass: meshes and effects interleaved in the planned back-to-front order.
  sprite_.Use();
  sprite_.Set("uViewProj", viewProj);
  sprite_.Set("uCameraPos", eye);
  sprite_.Set("uFogColor", env.fogColor);
  sprite_.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
  sprite_.Set("uTexture", 0);
  gl::Disable(GL_CULL_FACE);  // ribbons and billboards are seen from both sides
  const Shader* current = &sprite_;
  for (const Batch& b : plan_.transparent) {
    ApplyBlend(b.blend);
    if (b.kind == Batch::Kind::Effect) {
      if (current != &sprite_) {
        sprite_.Use();
        current = &sprite_;
      }
      DrawEffects(list, b);
    } else {
      if (current != &lit_) {
        lit_.Use();
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
        current = &lit_;
      }
      gl::Enable(GL_CULL_FACE);
      DrawMeshBatch(b, lit_, false);
      gl::Disable(GL_CULL_FACE);
    }
  }
  ApplyBlend(BlendMode::Opaque);
  gl::FrontFace(GL_CCW);
  gl::BindVertexArray(0);
  if (target != nullptr) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  Lap(&FrameTimes::world);
}

namespace {
// The screen area of a range's triangles (2D geometry in pixels), overlaps counted twice.
int64_t CoveredPixels(const RenderList& list, const EffectDraw& fx) {
  double area = 0;
  const std::vector<ColorVertex>& v = list.effectVertices();
  const std::vector<uint32_t>& idx = list.effectIndices();
  for (uint32_t k = fx.firstIndex; k + 3 <= fx.firstIndex + fx.indexCount && k + 2 < idx.size(); k += 3) {
    const glm::vec2 a(v[idx[k]].position), b(v[idx[k + 1]].position), c(v[idx[k + 2]].position);
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  return static_cast<int64_t>(area);
}
}  // namespace

namespace {
// An untextured, opaque, upright rectangle over every pixel of a `size` target.
bool CoversTarget(const RenderList& list, const EffectDraw& fx, glm::ivec2 size) {
  if (fx.texture != nullptr || fx.blend == BlendMode::Additive || fx.indexCount != 6) return false;
  std::vector<uint32_t> corners(list.effectIndices().begin() + fx.firstIndex,
                                list.effectIndices().begin() + fx.firstIndex + fx.indexCount);
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  if (corners.size() != 4) return false;
  glm::vec2 lo(1e30f), hi(-1e30f);
  bool opaque = true;
  for (uint32_t c : corners) {
    const ColorVertex& v = list.effectVertices()[c];
    lo = glm::min(lo, glm::vec2(v.position));
    hi = glm::max(hi, glm::vec2(v.position));
    opaque = opaque && v.color.a >= 1.0f;
  }
  // An upright rectangle: every corner on the bounding box's corners, all four of them used.
  int seen = 0;
  for (uint32_t c : corners) {
    const glm::vec2 p(list.effectVertices()[c].position);
    if ((p.x == lo.x || p.x == hi.x) && (p.y == lo.y || p.y == hi.y)) seen |= 1 << ((p.x == hi.x) + 2 * (p.y == hi.y));
  }
  return opaque && seen == 15 && lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= static_cast<float>(size.x) &&
         hi.y >= static_cast<float>(size.y);
}
}  // namespace

size_t Renderer::CoveringOverlayRange(const RenderList& list, glm::ivec2 size) {
  const std::vector<EffectDraw>& effects = list.effects();
  for (size_t i = effects.size(); i-- > 0;) {
    if (CoversTarget(list, effects[i], size)) return i;
  }
  return 0;
}

void Renderer::Upscale(const RenderTexture& source, glm::ivec2 size) {
  if (!ready_ || !source.valid()) return;
  if (copyProgram_ == 0) {
    std::string why;
    copyProgram_ = copy_.Compile("copy", shaders::kCopyVertex, shaders::kCopyFragment, gles_, &why) ? 1 : -1;
    if (copyProgram_ < 0) Log::Error("render: the world is stretched by a blit: " + why);
  }
  PipelineState state;
  state.program = copyProgram_ > 0 ? ProgramId::Copy : ProgramId::Blit;
  state.blend = BlendMode::Opaque;
  state.sampling = Sampling::Of(source.texture().get());
  if (copyProgram_ > 0) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, size.x, size.y);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    ApplyBlend(BlendMode::Opaque);
    copy_.Use();
    copy_.Set("uTexture", 0);
    source.texture()->Bind(0);
    gl::BindVertexArray(emptyVao_);
    Submit(state, [] { gl::DrawArrays(GL_TRIANGLES, 0, 3); });
    gl::BindVertexArray(0);
    gl::Enable(GL_DEPTH_TEST);
  } else {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer());
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Submit(state, [&] {
      gl::BlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    });
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  Lap(&FrameTimes::upscale);
}

void Renderer::RenderOverlay(const RenderList& list, glm::ivec2 size, RenderTexture* target, size_t first) {
  stats_ = {};
  if (!ready_ || size.x <= 0 || size.y <= 0 || list.effects().size() <= first) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? target->framebuffer() : 0);
  target_ = target != nullptr ? TargetKind::Picture : TargetKind::Window;
  depthTest_ = false;
  gl::Viewport(0, 0, size.x, size.y);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  // A cover of one colour from the first item is a clear: the same pixels, and no draw whose
  // program the driver would have to make first (the launch's first frame waits for that). The
  // launch's splash alone is such a cover at the very start.
  if (CoversTarget(list, list.effects()[first], size)) {
    const EffectDraw& cover = list.effects()[first];
    const glm::vec4 c = list.effectVertices()[list.effectIndices()[cover.firstIndex]].color;
    bool uniform = true;
    for (uint32_t k = 0; k < cover.indexCount; ++k)
      uniform = uniform && list.effectVertices()[list.effectIndices()[cover.firstIndex + k]].color == c;
    if (uniform) {
      gl::ClearColor(c.r, c.g, c.b, c.a);
      gl::Clear(GL_COLOR_BUFFER_BIT);
      ++first;
      if (list.effects().size() <= first) {
        gl::Enable(GL_DEPTH_TEST);
        if (target != nullptr) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
      }
    }
  }
  UploadEffects(list);
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
  sprite_.Use();
  sprite_.Set("uViewProj", pixels);
  sprite_.Set("uTexture", 0);
  fogEnabled_ = 0;
  // Text is what samples a coverage mask (the glyph atlas); timed frames split the two there.
  auto partOf = [](const Texture* t) {
    return t != nullptr && t->format() != TextureFormat::Rgba8 ? &FrameTimes::text : &FrameTimes::interface;
  };
  double FrameTimes::*part = &FrameTimes::interface;
  Lap(part);  // what came before (a clear) is the interface's
  const Shader* current = &sprite_;
  auto draw = [&](const Batch& b) {
    if (times_ != nullptr && partOf(b.texture) != part) {
      Lap(part);
      part = partOf(b.texture);
    }
    ApplyBlend(b.blend);
    const bool shape = b.texture == nullptr && PrepareShapes();
    if (shape) {
      if (current != &shape_) {
        shape_.Use();
        shape_.Set("uViewProj", pixels);
        current = &shape_;
      }
      gl::BindVertexArray(effectVao_);
      Submit(StateOf(ProgramId::Shape, nullptr), [&] {
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<size_t>(b.first) * sizeof(uint32_t)));
      });
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(b.count / 3);
      return;
    }
    if (current != &sprite_) {
      sprite_.Use();
      current = &sprite_;
    }
    DrawEffects(list, b);
  };
  // The overlay keeps submission order (hierarchy order): later widgets draw on top.
  Batch run;
  bool open = false;
  for (size_t i = first; i < list.effects().size(); ++i) {
    const EffectDraw& fx = list.effects()[i];
    stats_.overlayPixels += CoveredPixels(list, fx);
    if (open && run.texture == fx.texture && run.blend == fx.blend && run.first + run.count == fx.firstIndex) {
      run.count += fx.indexCount;
      continue;
    }
    if (open) draw(run);
    run = Batch{};
    run.kind = Batch::Kind::Effect;
    run.texture = fx.texture;
    run.blend = fx.blend == BlendMode::Opaque ? BlendMode::Transparent : fx.blend;
    run.fog = false;
    run.first = fx.firstIndex;
    run.count = fx.indexCount;
    open = true;
  }
  if (open) draw(run);
  ApplyBlend(BlendMode::Opaque);
  gl::Enable(GL_DEPTH_TEST);
  gl::BindVertexArray(0);
  if (target != nullptr) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  Lap(part);
}

// Returns the pixels as RGBA bytes with the top row first, from the target or, without one, from
// the window. It leaves the window's framebuffer bound.
std::vector<uint8_t> Renderer::ReadPixels(glm::ivec2 size, RenderTexture* target) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? target->framebuffer() : 0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  std::vector<uint8_t> rows(bottomUp.size());
  const size_t row = static_cast<size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y) {
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from row 2.
    std::memcpy(&rows[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(size.y - 1 - y) * row], row);
  }
  return rows;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The last argument is the bytes per row, four per pixel, so a width of 640 gives 2560; rgba
  // must hold height such rows. A result of zero means the write failed.
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("screenshot: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace platform::render
