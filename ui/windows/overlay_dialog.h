#pragma once

#include <QRect>

#include "ui/window_table.h"
#include "ui/windows/template_dialog.h"

namespace ravelo {

// Picks one of nine points of a page, by a click on its picture or with the arrow keys. The cells
// are numbered row by row.
class COverlayDlg : public TemplateDialog {
 public:
  COverlayDlg(const ScreenPoint* point, OverlayChoice choice);

  OverlayChoice choice();

 protected:
  void OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRect CellRect(int cell);
  // -1 between the cells.
  int CellAt(QPoint point);
  void SelectCell(int cell);
  void HoverOver(int cell);
  bool OnKey(int key);

  const ScreenPoint* point_;
  int selected_cell_;
  QWidget* hover_mark_;
};

}  // namespace ravelo
