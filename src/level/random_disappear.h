#pragma once

#include "platform/core/component.h"

namespace game {

// A prop that exists in about half of the levels built.
class RandomDisappear : public platform::Component {
 public:
  void OnFirstActive() override;
};

}  // namespace game
