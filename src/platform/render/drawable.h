#pragma once
// Components that draw into the 3D frame register here while enabled; the render module walks
// these lists instead of every object of the scene.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/effects.h"
#include "platform/render/render_list.h"

namespace platform {

class Camera;

// Effect-style drawers (trails, particles, lines, sprites, world texts).
class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  virtual void BuildWorld(render::RenderList& list, const render::ViewBasis& view) = 0;
  // The object's layer, for camera culling masks.
  virtual int drawLayer() const = 0;
};

template <class T>
class DrawList {
 public:
  static void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  static void Remove(T* item) { items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end()); }
  static const std::vector<T*>& items() { return items_; }

 private:
  static inline std::vector<T*> items_;
};

}  // namespace platform
