/*
 * Keeps a list file's numbered items in step with the groups that refer to them by title, while
 * items are added, renamed, deleted or reset. The number decides an item's section, and the title
 * is one key in it. A rename therefore rewrites the groups first, while the item still has the
 * title they hold, and only then the item. Nothing is cached, so each step reads what the one
 * before left in the file.
 */
#include "companions/editors/item_list.h"

#include <algorithm>

#include "platform/list_files.h"
#include "platform/text.h"

namespace ravelo::editors {
namespace {

constexpr Key kTitle = {u"Title"};

int LastCountedNumber(const IniFile& list) {
  return static_cast<int>(CountedSections(list, ItemCount(list)).size());
}

}  // namespace

std::vector<Item> ListItems(const IniFile& list) {
  std::vector<Item> items;
  for (int number = 1, last = LastCountedNumber(list); number <= last; ++number) {
    if (HasItem(list, number)) items.push_back({number, ItemTitle(list, number)});
  }
  return items;
}

Record ItemList::RecordOf(int number) const { return Record(file_, ItemSection(number)); }

int ItemList::FindTitle(Text title) const {
  for (const Item& item : ListItems(file_)) {
    if (EqualsIgnoreCase(item.title, title)) return item.number;
  }
  return 0;
}

std::u16string ItemList::CheckTitle(int number, Text title) const {
  if (title.empty()) return u"Enter a name.";
  if (!form_.members_key.empty() && title.find(u',') != title.npos) {
    return u"A name cannot contain a comma.";
  }
  // FindTitle ignores letter case, yet item 3 may go from "Draft" to "draft", as the holder found
  // is item 3 itself.
  const int holder = FindTitle(title);
  return holder == 0 || holder == number ? u"" : FormatText(u"\"%s\" exists already.", {title});
}

int ItemList::Add(Text title) {
  // Readers accept an item beyond the count, so such a section is taken too.
  int number = LastCountedNumber(file_) + 1;
  while (file_.HasSection(ItemSection(number))) ++number;
  // Count never shrinks here, which would drop items it already covers: with number 4 and Count 6,
  // it stays 6.
  file_.SetInt(u"General", u"Count", std::max(number, ItemCount(file_)));

  const Record item = RecordOf(number);
  item.Set(kTitle, title);
  for (const Preset& preset : form_.presets) item.Set(preset.key, preset.value);
  return number;
}

void ItemList::Rename(int number, Text title) {
  if (!form_.members_key.empty()) RenameInGroups(number, title);
  RecordOf(number).Set(kTitle, title);
}

void ItemList::Delete(int number) {
  // An empty title takes the item out of the groups, because JoinList drops empty pieces.
  // RemoveKeys then removes the title's line as well, so the title is set once more at the end.
  Rename(number, u"");
  RemoveKeys(number);
  RecordOf(number).Set(kTitle, u"");
}

void ItemList::RestoreDefaults(const IniFile& defaults) {
  for (const Item& original : ListItems(defaults)) {
    const int found = FindTitle(original.title);
    const int number = found != 0 ? found : Add(original.title);
    Rename(number, original.title);  // The letter case may differ.
    // This removes the title too, so it has to follow the rename, which looks up the old one. The
    // default's lines then bring a title back.
    RemoveKeys(number);
    for (const std::u16string& line : defaults.SectionLines(ItemSection(original.number))) {
      file_.AddLine(ItemSection(number), line);
    }
  }
}

// The number must be one that ListItems returns, and the item must still have its old title. A
// member is replaced in its place, so a group keeps its order.
void ItemList::RenameInGroups(int number, Text title) {
  const std::vector<Item> items = ListItems(file_);
  const std::u16string old_title = ItemTitle(file_, number);
  // Of several items with one title, groups mean the first.
  if (std::ranges::find(items, old_title, &Item::title)->number != number) return;

  const Key key = {form_.members_key};
  for (const Item& item : items) {
    const Record group = RecordOf(item.number);
    std::vector<std::u16string> members = SplitUniqueList(group.Get(key));
    const auto member = std::ranges::find(members, old_title);
    if (member == members.end()) continue;
    *member = title;
    group.Set(key, JoinList(members));
  }
}

void ItemList::RemoveKeys(int number) {
  const std::u16string section = ItemSection(number);
  for (const std::u16string& line : file_.SectionLines(section)) file_.RemoveLine(section, line);
}

std::u16string JoinList(const std::vector<std::u16string>& pieces) {
  std::u16string text;
  for (const std::u16string& piece : pieces) {
    // The pieces "A", "" and "B" give "A,B".
    if (!piece.empty()) text += text.empty() ? piece : u',' + piece;
  }
  return text;
}

}  // namespace ravelo::editors
