#include "platform/qt/line_edit.h"

#include <QValidator>
#include <algorithm>

namespace ravelo {
namespace {

class OneLine : public QValidator {
 public:
  OneLine(int longest, QObject* parent) : QValidator(parent), longest_(longest) {}

  State validate(QString& text, int& cursor) const override {
    text.remove('\r').remove('\n');
    if (longest_ >= 0 && text.size() > longest_) {
      qsizetype size = longest_;
      if (size > 0 && text[size - 1].isHighSurrogate()) --size;
      text.truncate(size);
    }
    cursor = std::min<int>(cursor, static_cast<int>(text.size()));
    return Acceptable;
  }

 private:
  int longest_;
};

}  // namespace

void KeepToOneLine(QLineEdit& box, int longest) { box.setValidator(new OneLine(longest, &box)); }

}  // namespace ravelo
