#pragma once

#include <string>
#include <vector>

#include "companions/editors/form.h"

namespace ravelo::editors {

struct Item {
  int number;
  std::u16string title;
};

// The items that the list counts, without the gaps.
std::vector<Item> ListItems(const IniFile& list);

// Changes a list file in memory.
//
// Setting sets, in files of which nothing is known here, name items by number. So an item never
// changes its number, and no number is given out twice: a deleted item leaves a gap. Groups name
// items by title, and follow when those are renamed or deleted.
class ItemList {
 public:
  ItemList(IniFile& file, const ListForm& form) : file_(file), form_(form) {}

  Record RecordOf(int number) const;

  // Why the item cannot have this title; empty when it can. Number 0 stands for a new item.
  std::u16string CheckTitle(int number, Text title) const;

  // Returns the new item's number.
  int Add(Text title);
  void Rename(int number, Text title);
  void Delete(int number);

  // Resets the items that have the title of a default one, and adds those that are missing. The
  // user's other items stay.
  void RestoreDefaults(const IniFile& defaults);

 private:
  int FindTitle(Text title) const;
  void RenameInGroups(int number, Text title);
  void RemoveKeys(int number);

  IniFile& file_;
  const ListForm& form_;
};

// The opposite of SplitUniqueList.
std::u16string JoinList(const std::vector<std::u16string>& pieces);

}  // namespace ravelo::editors
