#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "companions/editors/form.h"
#include "companions/editors/form_view.h"

class QDialogButtonBox;

namespace ravelo::editors {

// An ini file in the hands of an editor.
struct EditedFile {
  // A missing file is an empty one. One that cannot be read is refused, with the last error set:
  // saving would replace what nobody has seen.
  static std::optional<EditedFile> Open(Text path);

  // Refuses to replace a read-only file or the defaults. Sets the last error when it fails.
  bool Save(FileAccess access) const;

  std::u16string path;
  IniFile ini;
  std::u16string defaults_path;
  std::string read;  // What saving `ini` as it was read would write; empty for a missing file.
};

// Tells the user that the file could not be opened or saved, and the last error's reason.
void ReportFailure(const Form& form, Text verb, Text path, QWidget* owner);

// What all editors share: a form, and OK, which saves the file unless something is amiss.
class EditorDialog : public QDialog {
 public:
  void accept() override;

 protected:
  EditorDialog(const Form& form, EditedFile file);

  // Puts `body`, which holds the view, above OK and Cancel.
  void LayOut(QWidget* body);

  // Readies the file for saving, or shows the record that has a problem and returns that.
  virtual std::optional<Problem> Finish() = 0;

  // Whether the file is still as it was read.
  bool IsUnchanged() const { return file_.ini.Bytes() == file_.read; }

  void Tell(const std::u16string& text);
  // Whether the user agrees.
  bool Ask(const std::u16string& question);

  EditedFile& file() { return file_; }
  const EditedFile& file() const { return file_; }
  FormView& view() { return *view_; }

 private:
  const Form& form_;
  EditedFile file_;
  FormView* view_;
  QDialogButtonBox* buttons_;
};

// The editor of a file that is one record.
class RecordDialog : public EditorDialog {
 public:
  RecordDialog(const Form& form, EditedFile edited);

 private:
  std::optional<Problem> Finish() override { return view().FindProblem(); }
};

}  // namespace ravelo::editors
