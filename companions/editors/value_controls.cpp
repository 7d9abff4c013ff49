// The controls for switches, numbers, choices and colours.
#include <fmt/core.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "companions/editors/control.h"
#include "platform/list_files.h"
#include "platform/qt/text.h"
#include "platform/text.h"

namespace ravelo::editors {
namespace {

// Builds a Qt widget for each kind of field value and pairs it with a function that shows a record
// in it. A user's change goes from the widget's signal through the edit callback into a record,
// and the paired function carries the record's value back. Both directions hold the field, and
// some the kind, by reference, so these must outlive the widget. Check box, number box and list
// emit the same signals when a record is shown with another value as when the user changes it.
constexpr double kLargestShown = 1e6;
constexpr char kColorProperty[] = "color";

// One setter serves three controls, since a bool and an int both widen to double: a ticked box
// stores 1.
auto NumberSetter(const Field& field, const Editing& edit) {
  return [&field, edit](double value) {
    edit([&](const Record& record) { record.SetNumber(field.key, value); });
  };
}

// Red sits in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
QColor ReadColor(const Record& record, const Key& key) {
  const uint32_t color = ParseColor(record.Get(key));
  return QColor::fromRgb(color & 0xFF, color >> 8 & 0xFF, color >> 16);
}

void ShowColor(QPushButton& button, const QColor& color) {
  QPixmap swatch(button.iconSize() * button.devicePixelRatio());
  swatch.fill(color);
  button.setIcon(swatch);
  button.setText(color.name());
  // The click handler reads this property back, so that the dialog opens on the color now shown.
  button.setProperty(kColorProperty, color);
}

}  // namespace

Control MakeControl(const Flag&, const Field& field, const Editing& edit) {
  auto* box = new QCheckBox(ToQString(field.label));
  QObject::connect(box, &QCheckBox::toggled, box, NumberSetter(field, edit));
  return {box, [box, &field](const Record& record) { box->setChecked(record.GetInt(field.key)); }};
}

Control MakeControl(const Number& kind, const Field& field, const Editing& edit) {
  auto* box = new QDoubleSpinBox;
  QObject::connect(box, &QDoubleSpinBox::valueChanged, box, NumberSetter(field, edit));
  return {box, [box, &kind, &field](const Record& record) {
            const Range range = kind.range(record);
            // fmin and fmax drop a NaN, so a stored NaN is shown as 1000000, as is infinity.
            const double value =
                std::fmax(-kLargestShown, std::fmin(record.GetReal(field.key), kLargestShown));
            // The decimals come first, because the box rounds its range and value to those in
            // force.
            box->setDecimals(range.decimals);
            box->setSuffix(ToQString(range.suffix));
            // A stored value that is out of range is shown for what it is. The form refuses it.
            box->setRange(std::min(range.least, value), std::max(range.most, value));
            // The range must be set by now, as setValue clamps to it.
            box->setValue(value);
          }};
}

Control MakeControl(const Choice& kind, const Field& field, const Editing& edit) {
  auto* box = new QComboBox;
  // The option's number travels as item data, because its place in the list can differ from it.
  for (const Option& option : kind.options) box->addItem(ToQString(option.label), option.value);
  box->setMaxVisibleItems(box->count());
  QObject::connect(box, &QComboBox::currentIndexChanged, box,
                   [box, set = NumberSetter(field, edit)] { set(box->currentData().toInt()); });
  return {box, [box, &kind, &field](const Record& record) {
            const int index = box->findData(record.GetInt(field.key));
            // If the fallback is not listed either, findData gives -1 and nothing is selected.
            box->setCurrentIndex(index >= 0 ? index : box->findData(kind.otherwise));
          }};
}

Control MakeControl(const Color&, const Field& field, const Editing& edit) {
  auto* button = new QPushButton;
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [button, &field, edit] {
    const QColor color = QColorDialog::getColor(button->property(kColorProperty).value<QColor>(),
                                                button, "Choose a Color");
    // A cancelled dialog returns an invalid color, and the record stays as it was.
    if (!color.isValid()) return;
    ShowColor(*button, color);
    const std::string text = fmt::format("{},{},{}", color.red(), color.green(), color.blue());
    edit([&](const Record& record) { record.Set(field.key, Utf8ToWide(text)); });
  });
  return {button, [button, &field](const Record& record) {
            ShowColor(*button, ReadColor(record, field.key));
          }};
}

}  // namespace ravelo::editors
