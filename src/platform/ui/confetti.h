#pragma once
// A burst of confetti on the interface: pieces fly out from the object's centre, tumble and
// fade, on real time. A celebration, so it does not play while the player asks for reduced
// motion (platform::Comfort).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform::ui {

class ConfettiBurst : public Component {
 public:
  int count = 36;
  float distance = 420;  // canvas units a piece flies at most
  float duration = 1.1f;
  float pieceSize = 26;
  bool playOnAwake = false;
  std::vector<Vec4> colors{{1.0f, 0.78f, 0.18f, 1}, {0.3f, 0.8f, 1.0f, 1}, {1.0f, 0.38f, 0.55f, 1},
                           {0.45f, 0.9f, 0.45f, 1}, {1, 1, 1, 1}};

  void OnFirstActive() override {
    if (playOnAwake) Play();
  }
  void Play();
  void OnFrame() override;
  std::size_t piecesFlying() const { return pieces_.size(); }

 private:
  struct Piece {
    Ref<Object> object;
    Vec3 out{0.0f};
    float spin = 0, life = 1, age = 0;
  };
  std::vector<Piece> pieces_;
};

}  // namespace platform::ui
