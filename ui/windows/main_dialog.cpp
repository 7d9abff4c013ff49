#include "ui/windows/main_dialog.h"

#include <QApplication>
#include <QShortcut>
#include <chrono>

#include "ravelo/pellix.h"

namespace ravelo {
namespace {

constexpr int kFlashes = 7;
constexpr std::chrono::milliseconds kFlashInterval{50};

}  // namespace

MainDialog::MainDialog(int template_id, QWidget* parent, WindowLink& link, Module pellix,
                       int help_id)
    : TemplateDialog(template_id, parent),
      link_(link),
      pellix_(std::move(pellix)),
      caption_(windowTitle()) {
  // With no window of the host to stay in front of, it could get lost behind others.
  setWindowFlag(Qt::WindowStaysOnTopHint, !parent || !parent->isVisible());

  const auto show_help = [this, help_id] {
    if (auto* show = pellix_.Find<ShowHelpProc>("ShowHelp")) show(help_id);
  };
  OnClick(kHelpButton, show_help);
  connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, show_help);

  connect(&flash_timer_, &QTimer::timeout, this, &MainDialog::FlashStep);
  link_.Connect([this](WindowRequest request) {
    const auto act =
        request == WindowRequest::kFlash ? &MainDialog::StartFlashing : &MainDialog::TakeFocus;
    QMetaObject::invokeMethod(this, act, Qt::QueuedConnection);
  });
}

MainDialog::~MainDialog() { link_.Disconnect(); }

void MainDialog::TakeFocus() {
  raise();
  activateWindow();
}

void MainDialog::StartFlashing() {
  QApplication::beep();
  TakeFocus();
  flashes_left_ = kFlashes;
  flash_timer_.start(kFlashInterval);
}

// The title bar is the window manager's; its text is all that a program can flash.
void MainDialog::FlashStep() {
  --flashes_left_;
  setWindowTitle(flashes_left_ % 2 == 0 ? caption_ : " ");
  if (flashes_left_ > 0) return;
  flash_timer_.stop();
  TakeFocus();
}

}  // namespace ravelo
