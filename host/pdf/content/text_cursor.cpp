/*
 * Follows text through a content: each operation updates the parameters in state_ and the matrices
 * line_ and position_, and one that shows text is then measured glyph by glyph. Moves start from
 * line_, the start of the current line, while shown text advances position_ alone.
 */
#include "host/pdf/content/text_cursor.h"

#include "host/pdf/content/resources.h"

namespace ravelo::pdfhost {

TextCursor::Shown TextCursor::Follow(const Operation& operation) {
  FollowState(operation);
  FollowPosition(operation);
  // Showing comes last: ' and " move to the next line, and " also sets the spacings, before their
  // string is placed.
  return operation.ShowsText() ? Show(operation) : Shown();
}

void TextCursor::FollowState(const Operation& operation) {
  static const std::map<std::string, double State::*> kParameters = {
      {"Tc", &State::character_spacing}, {"Tw", &State::word_spacing}, {"Tz", &State::scaling},
      {"TL", &State::leading},           {"Ts", &State::rise},         {"Tr", &State::render_mode},
  };
  if (const auto parameter = kParameters.find(operation.name); parameter != kParameters.end()) {
    state_.*parameter->second = operation.Number(1);
  } else if (operation.name == "Tf") {
    // Operands count back from the last: in "/F1 12 Tf", Name(2) is /F1 and Number(1) is 12.
    state_.font = operation.Name(2);
    state_.size = operation.Number(1);
  } else if (operation.name == "TD") {
    // After "0 -14 TD" the leading is 14, so a following T* moves by -14 again.
    state_.leading = -operation.Number(1);
  } else if (operation.name == "\"") {
    state_.word_spacing = operation.Number(3);
    state_.character_spacing = operation.Number(2);
  } else {
    saved_.Follow(operation, state_);
  }
}

void TextCursor::FollowPosition(const Operation& operation) {
  if (operation.name == "BT") {
    line_ = {};
  } else if (operation.name == "Tm") {
    line_ = operation.Matrix();
  } else if (operation.IsOneOf({"Td", "TD"})) {
    line_.translate(operation.Number(2), operation.Number(1));
  } else if (operation.IsOneOf({"T*", "'", "\""})) {
    line_.translate(0, -state_.leading);
  } else {
    return;
  }
  position_ = line_;
}

// The names that stand for no font share one entry.
const FontMetrics& TextCursor::Font() {
  Object font = Resource(resources_, "/Font", state_.font);
  return fonts_.try_emplace(font.isNull() ? "" : state_.font, font).first->second;
}

TextCursor::Shown TextCursor::Show(const Operation& operation) {
  constexpr double kInvisible = 3;
  constexpr double kClipOnly = 7;
  const FontMetrics& font = Font();
  const double unit = state_.size / kEm;
  const double scaling = font.vertical() ? 1 : state_.scaling / 100;
  const auto point_at = [&](double distance) {
    return font.vertical() ? QPDFMatrix(1, 0, 0, 1, 0, distance)
                           : QPDFMatrix(1, 0, 0, 1, distance * scaling, 0);
  };

  const QPDFMatrix glyph_space(unit * scaling, 0, 0, unit, 0, state_.rise);
  Rectangle ink = kNowhere;
  double distance = 0;
  for (const QPDFTokenizer::Token& operand : operation.operands) {
    // A positive number moves back: -250 at size 12 adds 250 * 0.012 = 3. The numbers before the
    // string of " are spacings, not moves.
    if (operation.name == "TJ") distance -= NumberOf(operand) * unit;
    if (operand.getType() != QPDFTokenizer::tt_string) continue;
    const std::string& bytes = operand.getValue();
    // An odd byte left at the end of a string of two-byte codes is skipped.
    for (size_t i = 0; i + font.bytes_per_code() <= bytes.size(); i += font.bytes_per_code()) {
      unsigned code = static_cast<unsigned char>(bytes[i]);
      // Word spacing applies to the one-byte code 32 only, never to a two-byte code of that value.
      const bool blank = font.bytes_per_code() == 1 && code == ' ';
      if (font.bytes_per_code() == 2) code = code << 8 | static_cast<unsigned char>(bytes[i + 1]);
      const double width = font.Width(code);
      if (!blank) {
        ink = Union(ink, Transformed(font.Cell(width), Then(glyph_space, point_at(distance))));
      }
      distance += (font.vertical() ? -kEm : width) * unit + state_.character_spacing +
                  (blank ? state_.word_spacing : 0);
    }
  }

  // Unseen text has no box, but still advances the position.
  const bool unseen = state_.render_mode == kInvisible || state_.render_mode == kClipOnly;
  const Shown shown = {unseen ? kNowhere : Transformed(ink, position_),
                       unit == 0 ? 0 : -distance / unit};
  // The box above needs the old position, so this step follows it.
  position_ = Then(point_at(distance), position_);
  return shown;
}

}  // namespace ravelo::pdfhost
