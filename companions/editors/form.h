// What an editor shows, as tables: a form has pages, a page has fields, and a field edits one key.
// Nothing here knows of widgets.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "companions/editors/record.h"

namespace ravelo::editors {

struct Option {
  int value;
  Text label;
};

struct Range {
  double least;
  double most;
  Text suffix;
  int decimals = 0;
};

// The kinds of field.
struct Line {
  int longest;
};
struct Password {};
struct Flag {};
struct Number {
  Range (*range)(const Record&);
};
struct Choice {
  std::span<const Option> options;
  int otherwise = 0;  // What the key's reader makes of any other value.
};
struct Color {};
struct FontName {};
struct FilePath {
  Text filter;  // Such as "PDF files (*.pdf)".
};
// Some of the candidates, in order, between commas.
struct Members {
  std::vector<std::u16string> (*candidates)(const Record&);
};
struct CustomEntries {};

// An `otherwise` for a key whose other values mean nothing.
constexpr int kNoOption = -1;

struct Field {
  Key key;
  Text label;  // With & before its access key.
  std::variant<Line, Password, Flag, Number, Choice, Color, FontName, FilePath, Members,
               CustomEntries>
      kind;
  bool (*condition)(const Record&) = nullptr;
  Text hint;
  // Brings other keys in step after the user has changed this one from the number `before`.
  void (*follow)(const Record&, int before) = nullptr;

  bool AppliesTo(const Record& record) const { return !condition || condition(record); }
};

struct Page {
  Text title;
  std::span<const Field> fields;
  Text note;
};

// Why a record cannot be used, in a sentence, and the field in which to mend it.
struct Problem {
  Key key;
  std::u16string text;
};

struct Form {
  Text caption;
  std::span<const Page> pages;
  // The rules beyond the ranges of the numbers.
  std::optional<Problem> (*check)(const Record&) = nullptr;
  FileAccess access = FileAccess::kUsual;
};

std::optional<Problem> FindProblem(const Form& form, const Record& record);

struct Preset {
  Key key;
  Text value;
};

// The form of a list's items, and the ways of that list.
struct ListForm {
  Form item;
  // Where a setting set can do without an item of this list: what the user picks for that.
  Text no_item;
  // What a new item has in place of the fallbacks.
  std::span<const Preset> presets;
  // Where items can name other items by title: the key in which they do.
  Text members_key;
};

}  // namespace ravelo::editors
