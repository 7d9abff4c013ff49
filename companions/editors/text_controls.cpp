// The controls for what the user types.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "companions/editors/control.h"
#include "platform/paths.h"
#include "platform/qt/line_edit.h"
#include "platform/qt/text.h"

namespace ravelo::editors {
namespace {

constexpr int kLongestFontName = 127;

// Without a `longest`, the box has no limit.
Control TextControl(QLineEdit* box, const Field& field, const Editing& edit, int longest = -1) {
  KeepToOneLine(*box, longest);
  QObject::connect(box, &QLineEdit::textChanged, box, [&field, edit](const QString& text) {
    edit([&](const Record& record) { record.Set(field.key, text.toStdU16String()); });
  });
  return {box, [box, &field](const Record& record) {
            box->setText(ToQString(record.Get(field.key)));
            box->setCursorPosition(0);
          }};
}

QWidget* SideBySide(QLineEdit* box, QAbstractButton* button) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins({});
  layout->addWidget(box);
  layout->addWidget(button);
  row->setFocusProxy(box);
  return row;
}

}  // namespace

Control MakeControl(const Line& kind, const Field& field, const Editing& edit) {
  return TextControl(new QLineEdit, field, edit, kind.longest);
}

// The box has no limit, which would cut a password unseen. The form refuses one that is too long.
Control MakeControl(const Password&, const Field& field, const Editing& edit) {
  auto* box = new QLineEdit;
  box->setEchoMode(QLineEdit::Password);
  auto* reveal = new QCheckBox("Show");
  QObject::connect(reveal, &QCheckBox::toggled, box, [box](bool revealed) {
    box->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
  });
  return {SideBySide(box, reveal),
          [reveal, text = TextControl(box, field, edit)](const Record& record) {
            reveal->setChecked(false);
            text.show(record);
          }};
}

// Any name may be typed: the machine that stamps finds a substitute for a font that it lacks.
Control MakeControl(const FontName&, const Field& field, const Editing& edit) {
  auto* box = new QComboBox;
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->addItems(QFontDatabase::families());
  return {box, TextControl(box->lineEdit(), field, edit, kLongestFontName).show};
}

Control MakeControl(const FilePath& kind, const Field& field, const Editing& edit) {
  auto* box = new QLineEdit;
  auto* browse = new QPushButton("&Browse…");
  browse->setAutoDefault(false);
  QObject::connect(browse, &QPushButton::clicked, box, [box, &kind] {
    const QString path = QFileDialog::getOpenFileName(box, "Choose a File", box->text(),
                                                      ToQString(kind.filter) + ";;All files (*)");
    if (!path.isEmpty()) box->setText(path);
  });
  // Jobs run in other folders than this one.
  const auto edit_and_anchor = [&field, edit](const Change& change) {
    edit([&](const Record& record) {
      change(record);
      record.Set(field.key, AbsolutePath(record.Get(field.key)));
    });
  };
  return {SideBySide(box, browse), TextControl(box, field, edit_and_anchor).show};
}

}  // namespace ravelo::editors
