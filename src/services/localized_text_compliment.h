#pragma once
// A text that shows a compliment drawn at random from its keys.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace game {

class LocalizedTextCompliment : public platform::Component {
 public:
  std::vector<std::string> keys;
  // One of the keys at random, each as likely.
  void SetText();
  void SetTextWithKey(const std::string& key);
};

}  // namespace game
