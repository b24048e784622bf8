#pragma once
// A scene that shows every piece of the engine's look: lit primitives with shadows, fog and sky,
// a trail, particle bursts, a dotted aim line, world sprites and texts, a second camera drawing
// into a texture, and an interface panel in six scripts.

namespace demo {

void BuildDemoScene();

}  // namespace demo
