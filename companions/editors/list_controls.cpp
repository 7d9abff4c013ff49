// The controls that hold many values: a group's members, and custom entries.
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>

#include "companions/editors/control.h"
#include "companions/editors/info_entries.h"
#include "companions/editors/item_list.h"
#include "platform/list_files.h"
#include "platform/qt/line_edit.h"
#include "platform/qt/text.h"

namespace ravelo::editors {
namespace {

enum Column { kName, kValue, kColumnCount };

// A cell's box keeps to one line, as every box of the editors does.
class OneLineCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // For text cells Qt creates a line edit; an editor of another type passes through as it is.
    if (auto* box = qobject_cast<QLineEdit*>(editor)) KeepToOneLine(*box);
    return editor;
  }
};

// The check state is set before the line joins the list. Afterwards it would emit itemChanged, and
// merely showing a group would count as an edit.
void AddMemberLine(QListWidget& list, Text title, Qt::CheckState state) {
  auto* line = new QListWidgetItem(ToQString(title));
  line->setCheckState(state);
  list.addItem(line);
}

void AddEntryRow(QTableWidget& table, const InfoEntry& entry) {
  // Each setItem would emit itemChanged, and after the first one the value cell is still null,
  // which EntriesIn would dereference. Only the table's own signals are blocked; its model still
  // tells the view of the new row.
  const QSignalBlocker half_a_row(table);
  const int row = table.rowCount();
  table.insertRow(row);
  table.setItem(row, kName, new QTableWidgetItem(ToQString(entry.name)));
  table.setItem(row, kValue, new QTableWidgetItem(ToQString(entry.value)));
}

// Relies on both cells of a row being there, as AddEntryRow leaves them. Blank rows are skipped,
// but a value without a name is kept, so that CheckCustomEntries gets to see it.
std::vector<InfoEntry> EntriesIn(const QTableWidget& table) {
  std::vector<InfoEntry> entries;
  for (int row = 0; row < table.rowCount(); ++row) {
    InfoEntry entry = {table.item(row, kName)->text().toStdU16String(),
                       table.item(row, kValue)->text().toStdU16String()};
    if (!entry.name.empty() || !entry.value.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

QTableWidget* MakeEntryTable() {
  auto* table = new QTableWidget(0, kColumnCount);
  table->setHorizontalHeaderLabels({"Name", "Value"});
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->horizontalHeader()->setHighlightSections(false);
  table->verticalHeader()->hide();
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setTabKeyNavigation(false);  // Tab would never leave the table.
  // The table does not take ownership of a delegate, so it is made the parent instead.
  table->setItemDelegate(new OneLineCells(table));
  return table;
}

}  // namespace

// The handlers keep references to the field and the kind, so both must outlive the widget.
Control MakeControl(const Members& kind, const Field& field, const Editing& edit) {
  auto* list = new QListWidget;
  QObject::connect(list, &QListWidget::itemChanged, list, [&field, edit](QListWidgetItem* line) {
    edit([&](const Record& group) {
      const std::u16string title = line->text().toStdU16String();
      // Starts from the stored list, not from the lines shown, so members that are no candidates
      // survive an edit. A title that gets checked goes to the end: checking "A" in "B,C" stores
      // "B,C,A".
      std::vector<std::u16string> members = SplitUniqueList(group.Get(field.key));
      std::erase(members, title);
      if (line->checkState() == Qt::Checked) members.push_back(title);
      group.Set(field.key, JoinList(members));
    });
  });
  const auto show = [list, &kind, &field](const Record& group) {
    list->clear();
    std::vector<std::u16string> others = kind.candidates(group);
    for (const std::u16string& title : SplitUniqueList(group.Get(field.key))) {
      // Members come first, in their stored order. Erasing each from the candidates keeps it from
      // being listed again as unchecked, and a member that is no candidate gets no line.
      if (std::erase(others, title) > 0) AddMemberLine(*list, title, Qt::Checked);
    }
    for (const std::u16string& title : others) AddMemberLine(*list, title, Qt::Unchecked);
  };
  return {.widget = list, .show = show, .is_tall = true};
}

Control MakeControl(const CustomEntries&, const Field&, const Editing& edit) {
  QTableWidget* table = MakeEntryTable();
  auto* add = new QPushButton("&Add");
  auto* remove = new QPushButton("&Remove");
  auto* panel = new QWidget;
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins({});
  layout->addWidget(table, 0, 0, 1, -1);
  layout->addWidget(add, 1, 0);
  layout->addWidget(remove, 1, 1);
  layout->setColumnStretch(2, 1);
  panel->setFocusProxy(table);

  const auto check = [table] { return CheckCustomEntries(EntriesIn(*table)); };
  const auto store = [table, check, edit] {
    // While the check complains, the file keeps the entries stored last, and the table alone holds
    // the faulty ones. The same check is handed out with the control.
    if (!check().empty()) return;
    edit([&](const Record& record) { SetCustomEntries(record.file(), EntriesIn(*table)); });
  };
  QObject::connect(table, &QTableWidget::itemChanged, table, store);
  QObject::connect(add, &QPushButton::clicked, table, [table] {
    table->setFocus();
    // The blank row stores nothing yet; typing into one of its cells does, through itemChanged.
    AddEntryRow(*table, {});
    table->setCurrentCell(table->rowCount() - 1, kName);
    table->editItem(table->currentItem());
  });
  QObject::connect(remove, &QPushButton::clicked, table, [table, store] {
    table->removeRow(table->currentRow());
    // Removing a row does not emit itemChanged, so the rest is stored explicitly.
    store();
  });
  remove->setEnabled(false);
  QObject::connect(table, &QTableWidget::currentCellChanged, remove,
                   [remove](int row) { remove->setEnabled(row >= 0); });

  const auto show = [table](const Record& record) {
    table->setRowCount(0);
    for (const InfoEntry& entry : GetCustomEntries(record.file())) AddEntryRow(*table, entry);
  };
  return {panel, show, check, true};
}

}  // namespace ravelo::editors
