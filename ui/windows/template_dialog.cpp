/*
 * Loads a form from the language module straight into an existing dialog, which takes the place of
 * the form's root. The controls become its descendants and are reached by number through Item.
 * DoModal connects OK and Cancel, lets the derived class prepare its controls and then runs the
 * modal loop. OK goes through the virtual OnOK, so a derived dialog can refuse to close.
 */
#include "ui/windows/template_dialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>
#include <QtUiTools/QUiLoader>

#include "environment/resource_modules.h"
#include "platform/qt/text.h"
#include "platform/resources.h"
#include "ui/windows/controls.h"

namespace ravelo {
namespace {

// Builds a form into an existing dialog.
class TemplateLoader : public QUiLoader {
 public:
  explicit TemplateLoader(QDialog* dialog) : dialog_(dialog) {}

  QWidget* createWidget(const QString& type, QWidget* parent, const QString& name) override {
    QWidget* widget = !parent                   ? dialog_
                      : type == "CBitmapStatic" ? new CBitmapStatic(parent)
                      : type == "CDropListEx"   ? new CDropListEx(parent)
                      : type == "CTipListBox"   ? new CTipListBox(parent)
                                                : QUiLoader::createWidget(type, parent, name);
    // Item looks controls up by this name, which the custom controls made above would otherwise
    // lack.
    if (widget) widget->setObjectName(name);
    return widget;
  }

 private:
  QWidget* dialog_;
};

}  // namespace

QString ResString(int id) { return ToQString(LoadResString(id)); }

TemplateDialog::TemplateDialog(int template_id, QWidget* parent) : QDialog(parent) {
  missing_controls_.hide();
  const ResourceModule language = GetResourceModule();
  const std::string_view bytes = language.Find("DIALOG", template_id);
  QBuffer form;
  form.setData(QByteArrayView(bytes).toByteArray());
  // An absent or unreadable form leaves this false, and DoModal then returns before it touches any
  // control.
  has_template_ = !bytes.empty() && TemplateLoader(this).load(&form);
  // The loader takes the dialog from its parent.
  setParent(parent, windowFlags());
}

bool TemplateDialog::DoModal() {
  if (!has_template_) return false;
  OnClick(kOkButton, [this] { OnOK(); });
  OnClick(kCancelButton, [this] { reject(); });
  OnInitDialog();
  return exec() == Accepted;
}

void TemplateDialog::Enable(std::initializer_list<int> ids, bool enabled) {
  for (const int id : ids) Item(id)->setEnabled(enabled);
}

void TemplateDialog::OnClick(int id, std::function<void()> handler) {
  if (auto* button = qobject_cast<QAbstractButton*>(Item(id))) {
    connect(button, &QAbstractButton::clicked, this, std::move(handler));
  }
}

bool TemplateDialog::IsChecked(int id) { return Item<QCheckBox>(id)->isChecked(); }

void TemplateDialog::SetChecked(int id, bool checked) { Item<QCheckBox>(id)->setChecked(checked); }

}  // namespace ravelo
