#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "companions/editors/form.h"

class QLineEdit;

namespace ravelo::editors {

// The widgets of one field. They belong to whoever puts them in a layout.
struct Control {
  QWidget* widget;
  std::function<void(const Record&)> show;
  // Why what the widget holds could not be stored; empty when it was. Most controls need none.
  std::function<std::u16string()> check;
  bool is_tall = false;
};

// A control calls this with each change, to have it made to the record that is shown.
using Change = std::function<void(const Record&)>;
using Editing = std::function<void(const Change&)>;

Control MakeControl(const Line& kind, const Field& field, const Editing& edit);
Control MakeControl(const Password& kind, const Field& field, const Editing& edit);
Control MakeControl(const Flag& kind, const Field& field, const Editing& edit);
Control MakeControl(const Number& kind, const Field& field, const Editing& edit);
Control MakeControl(const Choice& kind, const Field& field, const Editing& edit);
Control MakeControl(const Color& kind, const Field& field, const Editing& edit);
Control MakeControl(const FontName& kind, const Field& field, const Editing& edit);
Control MakeControl(const FilePath& kind, const Field& field, const Editing& edit);
Control MakeControl(const Members& kind, const Field& field, const Editing& edit);
Control MakeControl(const CustomEntries& kind, const Field& field, const Editing& edit);

}  // namespace ravelo::editors
