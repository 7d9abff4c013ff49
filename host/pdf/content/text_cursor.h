#pragma once

#include <map>
#include <string>

#include "host/pdf/content/font_metrics.h"
#include "host/pdf/content/operations.h"
#include "host/pdf/content/saved_states.h"

namespace ravelo::pdfhost {

// Follows the text state and position through the operations of one content.
class TextCursor {
 public:
  struct Shown {
    Rectangle box = kNowhere;  // In user space; nowhere for text that leaves no ink.
    double adjustment = 0;     // The number in a TJ array that would move as far.
  };

  explicit TextCursor(const Object& resources) : resources_(resources) {}

  // Takes every operation, in order.
  Shown Follow(const Operation& operation);

 private:
  struct State {
    std::string font;
    double size = 0;
    double character_spacing = 0;
    double word_spacing = 0;
    double scaling = 100;
    double leading = 0;
    double rise = 0;
    double render_mode = 0;
  };

  void FollowState(const Operation& operation);
  void FollowPosition(const Operation& operation);
  Shown Show(const Operation& operation);
  const FontMetrics& Font();

  Object resources_;
  std::map<std::string, FontMetrics> fonts_;
  State state_;
  SavedStates<State> saved_;
  QPDFMatrix line_;
  QPDFMatrix position_;
};

}  // namespace ravelo::pdfhost
