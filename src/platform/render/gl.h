#pragma once
// OpenGL entry points, loaded at run time from whatever context the window made current.
// Only the subset the renderer uses is listed, and every one of them also exists in OpenGL ES 3.0,
// so a phone or browser build can reuse this table unchanged.

#include <GL/glcorearb.h>

#define PLATFORM_GL_FUNCS(X)                                                         \
  X(GETSTRING, GetString) X(GETERROR, GetError) X(VIEWPORT, Viewport)                \
  X(CLEARCOLOR, ClearColor) X(CLEAR, Clear) X(ENABLE, Enable) X(DISABLE, Disable)    \
  X(BLENDFUNC, BlendFunc) X(BLENDFUNCSEPARATE, BlendFuncSeparate)                    \
  X(DEPTHMASK, DepthMask) X(DEPTHFUNC, DepthFunc) X(CULLFACE, CullFace) X(FRONTFACE, FrontFace)              \
  X(COLORMASK, ColorMask) X(POLYGONOFFSET, PolygonOffset) X(SCISSOR, Scissor)        \
  X(GENBUFFERS, GenBuffers) X(DELETEBUFFERS, DeleteBuffers) X(BINDBUFFER, BindBuffer) \
  X(BUFFERDATA, BufferData) X(BUFFERSUBDATA, BufferSubData)                          \
  X(GENVERTEXARRAYS, GenVertexArrays) X(DELETEVERTEXARRAYS, DeleteVertexArrays)      \
  X(BINDVERTEXARRAY, BindVertexArray) X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) \
  X(VERTEXATTRIBPOINTER, VertexAttribPointer) X(VERTEXATTRIBDIVISOR, VertexAttribDivisor) \
  X(CREATESHADER, CreateShader) X(SHADERSOURCE, ShaderSource)                        \
  X(COMPILESHADER, CompileShader) X(GETSHADERIV, GetShaderiv)                        \
  X(GETSHADERINFOLOG, GetShaderInfoLog) X(DELETESHADER, DeleteShader)                \
  X(CREATEPROGRAM, CreateProgram) X(ATTACHSHADER, AttachShader)                      \
  X(LINKPROGRAM, LinkProgram) X(GETPROGRAMIV, GetProgramiv)                          \
  X(GETPROGRAMINFOLOG, GetProgramInfoLog) X(USEPROGRAM, UseProgram)                  \
  X(DELETEPROGRAM, DeleteProgram) X(GETUNIFORMLOCATION, GetUniformLocation)          \
  X(GETPROGRAMBINARY, GetProgramBinary) X(PROGRAMBINARY, ProgramBinary)              \
  X(PROGRAMPARAMETERI, ProgramParameteri)                                            \
  X(UNIFORM1I, Uniform1i) X(UNIFORM1F, Uniform1f) X(UNIFORM2F, Uniform2f)            \
  X(UNIFORM3F, Uniform3f) X(UNIFORM4F, Uniform4f) X(UNIFORM4FV, Uniform4fv)          \
  X(UNIFORMMATRIX4FV, UniformMatrix4fv)                                              \
  X(GENTEXTURES, GenTextures) X(DELETETEXTURES, DeleteTextures)                      \
  X(BINDTEXTURE, BindTexture) X(TEXIMAGE2D, TexImage2D) X(TEXSUBIMAGE2D, TexSubImage2D) \
  X(TEXPARAMETERI, TexParameteri) X(ACTIVETEXTURE, ActiveTexture)                    \
  X(PIXELSTOREI, PixelStorei) X(GENERATEMIPMAP, GenerateMipmap)                      \
  X(GENFRAMEBUFFERS, GenFramebuffers) X(DELETEFRAMEBUFFERS, DeleteFramebuffers)      \
  X(BINDFRAMEBUFFER, BindFramebuffer) X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D)  \
  X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)                                  \
  X(GENRENDERBUFFERS, GenRenderbuffers) X(DELETERENDERBUFFERS, DeleteRenderbuffers)  \
  X(BINDRENDERBUFFER, BindRenderbuffer) X(RENDERBUFFERSTORAGE, RenderbufferStorage)  \
  X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer)                                \
  X(DRAWBUFFERS, DrawBuffers) X(READBUFFER, ReadBuffer) X(READPIXELS, ReadPixels)    \
  X(BLITFRAMEBUFFER, BlitFramebuffer)                                                \
  X(DRAWELEMENTS, DrawElements) X(DRAWELEMENTSINSTANCED, DrawElementsInstanced)      \
  X(DRAWARRAYS, DrawArrays) X(FINISH, Finish) X(FLUSH, Flush) X(GETINTEGERV, GetIntegerv)

namespace platform::gl {

#define PLATFORM_GL_DECLARE(UPPER, Name) extern PFNGL##UPPER##PROC Name;
PLATFORM_GL_FUNCS(PLATFORM_GL_DECLARE)
#undef PLATFORM_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Fills the table from the current context. Returns false (and logs the first missing name)
// when the driver lacks one, so the caller can refuse to render instead of crashing later.
bool Load(ProcLoader loader);
bool Loaded();
// The context is going away: later deletes become no-ops instead of calls into a dead driver.
void Unload();
// Grows with every context loaded. GPU names made under an older context are meaningless in
// the new one, so resources compare it before reusing their names.
uint32_t Generation();

// Counts draw submissions since the last reset; the renderer's batching goal is measured on it.
struct Stats {
  int drawCalls = 0;
  int triangles = 0;
};
Stats& FrameStats();

}  // namespace platform::gl
