/*
 * Opens an ini file for editing, shows it in a dialog and writes it back on OK. EditedFile::Open
 * keeps the bytes that saving the untouched file would give, and accept compares them with the
 * present ones to skip a needless save. A derived dialog supplies Finish, which has the last word
 * before saving, and calls LayOut in its constructor.
 */
#include "companions/editors/editor_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/qt/text.h"
#include "platform/text.h"

namespace ravelo::editors {

std::optional<EditedFile> EditedFile::Open(Text path) {
  if (path.empty()) {
    SetLastError(kInvalidParameter, "no file is named");
    return std::nullopt;
  }
  const auto bytes = GetPathKind(path) == PathKind::kNone ? std::string() : ReadFile(path);
  if (!bytes) return std::nullopt;
  IniFile ini = IniFile::Parse(*bytes);
  // OK makes a missing file, as an empty one.
  std::string read = bytes->empty() ? std::string() : ini.Bytes();
  // An absolute path keeps the target the same if the working directory changes while the dialog
  // is open.
  return EditedFile{AbsolutePath(path), std::move(ini), {}, std::move(read)};
}

bool EditedFile::Save(FileAccess access) const {
  if (IsSameFile(path, defaults_path)) return Fail(kAccessDenied, "it holds the defaults");
  if (!CanReplace(path)) return Fail(kAccessDenied, "the file or its folder cannot be written");
  return ini.Save(path, access);
}

// Call this straight after the failure, because it reads the last error. A detail is preferred to
// the system's text for the code.
void ReportFailure(const Form& form, Text verb, Text path, QWidget* owner) {
  const Error& error = LastError();
  const std::u16string reason =
      error.detail.empty() ? GetSystemErrorText(error.code) : Utf8ToWide(error.detail);
  ShowMessageBox({std::u16string(form.caption),
                  FormatText(u"Could not %s \"%s\": %s", {verb, path, reason}), MessageKind::kError,
                  owner});
}

// An open modal dialog comes first as the parent, so that an editor started from it stays in front
// of it.
EditorDialog::EditorDialog(const Form& form, EditedFile file)
    : QDialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                : QApplication::activeWindow()),
      form_(form),
      file_(std::move(file)),
      view_(new FormView(form)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
  setWindowTitle(ToQString(form.caption));
  // accept is virtual, so this reaches the override below, which checks and saves before the
  // dialog closes.
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The layout makes this dialog the parent of the body and the buttons, which are then deleted with
// it.
void EditorDialog::LayOut(QWidget* body) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(body);
  layout->addWidget(buttons_);
  buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
}

void EditorDialog::Tell(const std::u16string& text) {
  ShowMessageBox({std::u16string(form_.caption), text, MessageKind::kInformation, this});
}

bool EditorDialog::Ask(const std::u16string& question) {
  return ShowMessageBox({std::u16string(form_.caption), question, MessageKind::kOkOrCancel, this});
}

void EditorDialog::accept() {
  // A cell that is being typed in hands over its text when it loses the focus.
  buttons_->button(QDialogButtonBox::Ok)->setFocus();
  // The dialog closes only when there is no problem and the file is unchanged or has been saved.
  // Otherwise it stays open with the user's changes in it.
  if (const std::optional<Problem> problem = Finish()) {
    view_->GoTo(problem->key);
    Tell(problem->text);
  } else if (IsUnchanged() || file_.Save(form_.access)) {
    QDialog::accept();
  } else {
    ReportFailure(form_, u"save", file_.path, this);
  }
}

RecordDialog::RecordDialog(const Form& form, EditedFile edited)
    : EditorDialog(form, std::move(edited)) {
  LayOut(&view());
  // The record comes from the dialog's own file, since `edited` has been moved from. It must be
  // shown before the focus is set, because GoTo asks which fields apply to it.
  view().ShowRecord(Record(file().ini));
  view().GoToFirstField();
}

}  // namespace ravelo::editors
