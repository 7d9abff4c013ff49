// The toolkit's side of platform/dialogs.h.

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/dialog_table.h"
#include "platform/paths.h"
#include "platform/qt/application.h"
#include "platform/qt/text.h"

namespace ravelo {
namespace {

// One row of the table below. ShowMessage finds a row by the number of the request's kind, so rows
// must stay in the order of the MessageKind values.
struct MessageLook {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

// By MessageKind.
constexpr MessageLook kMessageLooks[] = {
    {QMessageBox::Information, QMessageBox::Ok},
    {QMessageBox::Critical, QMessageBox::Ok},
    {QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel},
    {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
};

// A run of so many characters without a space is no word but a path, as a rule, which a box shows
// whole only if it may break anywhere.
constexpr int kLongestWord = 40;
constexpr QChar kZeroWidthSpace(0x200B);

// Puts a mark between characters but none before the first or after the last: "abc" gets two.
// Grapheme boundaries keep a surrogate pair, or a letter and its combining accent, in one piece.
QString BreakableAnywhere(const QString& run) {
  QString breakable;
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
  qsizetype start = 0;
  // The finder answers -1 once it is past the end, which stops the loop.
  for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
    if (start > 0) breakable += kZeroWidthSpace;
    breakable += QStringView(run).sliced(start, end - start);
    start = end;
  }
  return breakable;
}

// Copies the text, passing runs of 40 or more characters without white space through
// BreakableAnywhere. `done` is the end of what has been copied, so shorter words and the spaces
// between runs arrive unchanged.
QString LetLongRunsBreak(const QString& text) {
  static const QRegularExpression kLongRun(QString("\\S{%1,}").arg(kLongestWord));
  QString breakable;
  qsizetype done = 0;
  for (const QRegularExpressionMatch& run : kLongRun.globalMatch(text)) {
    breakable += QStringView(text).sliced(done, run.capturedStart() - done);
    breakable += BreakableAnywhere(run.captured());
    done = run.capturedEnd();
  }
  breakable += QStringView(text).sliced(done);
  return breakable;
}

// What the user copies from the box is its text without the marks.
void CopyWithoutBreakMarks(QMessageBox& box) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The box is the connection's context, so the clipboard is left alone once the box is gone.
  QObject::connect(clipboard, &QClipboard::changed, &box, [clipboard](QClipboard::Mode mode) {
    if (QString text = clipboard->text(mode); text.contains(kZeroWidthSpace)) {
      // Setting the text signals a change again; that second call finds no mark and ends there.
      clipboard->setText(text.remove(kZeroWidthSpace), mode);
    }
  });
}

// An owner must have been a QWidget pointer when it became void*, as the cast cannot adjust it.
// Without an owner or an active window the result is null, and the dialog has no parent.
QWidget* Parent(void* owner) {
  return owner ? static_cast<QWidget*>(owner) : QApplication::activeWindow();
}

// Empty when no box could be shown, true for OK or Yes, false for any other answer.
std::optional<bool> ShowMessage(const MessageBox& request) {
  std::optional<bool> agreed;
  RunInApplication([&] {
    const MessageLook& look = kMessageLooks[static_cast<int>(request.kind)];
    QMessageBox box(look.icon, ToQString(request.caption),
                    LetLongRunsBreak(ToQString(request.text)), look.buttons, Parent(request.owner));
    box.setTextFormat(Qt::PlainText);  // The text may hold a file's name.
    CopyWithoutBreakMarks(box);
    const int answer = box.exec();
    agreed = answer == QMessageBox::Ok || answer == QMessageBox::Yes;
  });
  return agreed;
}

// An empty path means that the user cancelled or that no dialog could be shown.
std::u16string ShowSave(const SaveDialog& request) {
  std::u16string path;
  RunInApplication([&] {
    // With the extension "pdf" the pattern is "(*.pdf)", so a filter called "Plans" becomes "Plans
    // (*.pdf)", while one that already ends in the pattern is kept.
    const QString suffix = '.' + ToQString(request.extension);
    const QString pattern = "(*" + suffix + ')';
    const QString name = ToQString(request.filter_name);
    QFileDialog dialog(Parent(request.owner));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
    dialog.setNameFilter(name.endsWith(pattern) ? name : name + ' ' + pattern);
    dialog.setDefaultSuffix(ToQString(request.extension));
    dialog.selectFile(ToQString(AbsolutePath(request.initial_path)));
    // A name that lacks the suffix and would replace a file goes round again with the suffix in
    // place. The next acceptance is then of a whole name, and Qt itself asks about replacing it.
    // Cancelling leaves the path empty.
    while (path.empty() && dialog.exec() == QDialog::Accepted) {
      // Qt takes "Plan 1.2" for a whole name, so it has not asked about replacing "Plan 1.2.pdf".
      QString chosen = dialog.selectedFiles().value(0);
      // Case does not count, so "PLAN.PDF" does not become "PLAN.PDF.pdf".
      const bool is_whole = chosen.endsWith(suffix, Qt::CaseInsensitive);
      if (!is_whole) chosen += suffix;
      if (is_whole || !request.confirm_overwrite || !QFile::exists(chosen)) {
        path = chosen.toStdU16String();
      } else {
        dialog.selectFile(chosen);
      }
    }
  });
  return path;
}

// Empty when the user cancels or no dialog can be shown. Qt gives back the chosen text, not its
// position, so of two equal choices the first one's index is returned.
std::optional<int> ShowChoice(const ChoiceDialog& request) {
  std::optional<int> index;
  RunInApplication([&] {
    QStringList choices;
    for (const std::u16string& choice : request.choices) choices.append(ToQString(choice));
    bool accepted = false;
    const QString chosen =
        QInputDialog::getItem(Parent(request.owner), ToQString(request.caption),
                              ToQString(request.label), choices, request.current, false, &accepted);
    // With no choices at all the dialog can still be accepted, with a text that is not in the
    // list.
    if (accepted && choices.contains(chosen)) index = static_cast<int>(choices.indexOf(chosen));
  });
  return index;
}

// True once the dialog has been shown and closed, whether or not the page could be loaded.
bool ShowHelp(const std::u16string& path) {
  constexpr QSize kSize(820, 640);
  return RunInApplication([&] {
    QDialog dialog(Parent(nullptr));
    dialog.setWindowTitle("Ravelo Help");
    dialog.resize(kSize);
    // The layout makes the dialog the parent of the page and the buttons, which live on the stack.
    // Declared after the dialog, they are destroyed first and leave it, so it does not delete them
    // as its children.
    QVBoxLayout layout(&dialog);
    QTextBrowser page;
    page.setOpenExternalLinks(true);
    page.setSource(QUrl::fromLocalFile(ToQString(path)), QTextDocument::MarkdownResource);
    QDialogButtonBox buttons(QDialogButtonBox::Close);
    // Close has the reject role, so a click on it arrives as `rejected`.
    QObject::connect(&buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(&page);
    layout.addWidget(&buttons);
    dialog.exec();
  });
}

}  // namespace

// A constant would otherwise be private to this unit: extern "C" gives it external linkage and an
// unmangled name, and the attribute exports it even where symbols are hidden by default. The
// functions stand in the order of DialogTable's members.
extern "C" __attribute__((visibility("default")))
const DialogTable kDialogTable = {CanShowWindows, ShowMessage, ShowSave, ShowChoice, ShowHelp};

}  // namespace ravelo
