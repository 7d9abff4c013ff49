/*
 * Holds a line edit to its limits with a validator that repairs the text in place and then accepts
 * it, so input is shortened, not refused.
 */
#include "platform/qt/line_edit.h"

#include <QValidator>
#include <algorithm>
#include <string_view>

#include "platform/text.h"

namespace ravelo {
namespace {

class OneLine : public QValidator {
 public:
  OneLine(int longest, QObject* parent) : QValidator(parent), longest_(longest) {}

  State validate(QString& text, int& cursor) const override {
    text.remove('\r').remove('\n');
    if (longest_ >= 0 && text.size() > longest_) {
      const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
      text.truncate(static_cast<qsizetype>(CutText(units, longest_).size()));
    }
    cursor = std::min<int>(cursor, static_cast<int>(text.size()));
    return Acceptable;
  }

 private:
  int longest_;
};

}  // namespace

// A box does not own its validator; as the validator's parent, it deletes it.
void KeepToOneLine(QLineEdit& box, int longest) { box.setValidator(new OneLine(longest, &box)); }

}  // namespace ravelo
