#pragma once

#include <QTimer>

#include "platform/module.h"
#include "ui/window_link.h"
#include "ui/windows/template_dialog.h"

namespace ravelo {

// What the two settings dialogs share: help, and answering the host's calls for attention.
class MainDialog : public TemplateDialog {
 public:
  ~MainDialog() override;

 protected:
  MainDialog(int template_id, QWidget* parent, WindowLink& link, Module pellix, int help_id);

  const Module& pellix() const { return pellix_; }

 private:
  void TakeFocus();
  void StartFlashing();
  void FlashStep();

  WindowLink& link_;
  Module pellix_;
  QString caption_;
  QTimer flash_timer_;
  int flashes_left_ = 0;
};

}  // namespace ravelo
