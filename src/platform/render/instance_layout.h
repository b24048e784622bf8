#pragma once
// Vertex attribute slots shared by the mesh buffers, the instance buffer and the shaders.

namespace platform::render {

constexpr unsigned kAttribPosition = 0;
constexpr unsigned kAttribNormal = 1;
constexpr unsigned kAttribUv = 2;
constexpr unsigned kAttribColor = 3;      // per-vertex colour of dynamic geometry
constexpr unsigned kAttribModel = 4;      // 4 slots: 4..7, one column each
constexpr unsigned kAttribInstColor = 8;
constexpr unsigned kAttribInstEmission = 9;

}  // namespace platform::render
