#include "host/pdf/content/survey.h"

#include <algorithm>
#include <array>
#include <qpdf/BufferInputSource.hh>
#include <unordered_map>

#include "host/pdf/content/content_streams.h"
#include "host/pdf/content/operations.h"

namespace ravelo::pdfhost {
namespace {

using namespace std::string_view_literals;

// Of each kind: names, Q too many, and things left open.
constexpr size_t kMostFindings = 1 << 20;

constexpr std::array<bool, 256> kEndsWord = [] {
  std::array<bool, 256> ends{};
  for (const char c : "\0\t\n\f\r ()<>[]{}/%"sv) ends[static_cast<unsigned char>(c)] = true;
  return ends;
}();

// poppler stops drawing a content at an operator that has fewer operands than these.
const std::unordered_map<std::string_view, size_t> kLeastOperands = {
    {"\"", 3}, {"'", 1},  {"BDC", 2}, {"BMC", 1}, {"CS", 1}, {"DP", 2}, {"Do", 1}, {"G", 1},
    {"J", 1},  {"K", 4},  {"M", 1},   {"MP", 1},  {"RG", 3}, {"TD", 2}, {"TJ", 1}, {"TL", 1},
    {"Tc", 1}, {"Td", 2}, {"Tf", 2},  {"Tj", 1},  {"Tm", 6}, {"Tr", 1}, {"Ts", 1}, {"Tw", 1},
    {"Tz", 1}, {"c", 6},  {"cm", 6},  {"cs", 1},  {"d", 2},  {"d0", 2}, {"d1", 6}, {"g", 1},
    {"gs", 1}, {"i", 1},  {"j", 1},   {"k", 4},   {"l", 2},  {"m", 2},  {"re", 4}, {"rg", 3},
    {"ri", 1}, {"sh", 1}, {"v", 4},   {"w", 1},   {"y", 4},
};

std::string DecodedName(std::string_view name) {
  const auto input = std::make_shared<BufferInputSource>("name", std::string(name) + " ");
  return QPDFTokenizer().readToken(input, "", true).getValue();
}

// Readers take the tokens of a content as objects: an array or a dictionary runs on through what
// follows it, operators and all, up to its end, and an inline image's dictionary up to its ID. A
// content that stops within one must have it closed before anything can follow, the way the
// strictest reader parses it.
class Skimmer {
 public:
  Skimmer(std::string_view content, Survey& survey) : content_(content), survey_(survey) {}

  void Run() {
    while (at_ < content_.size()) {
      const char first = content_[at_++];
      if (first == '(') {
        SkipString();
      } else if (first == '%') {
        at_ = std::min(content_.find_first_of("\r\n", at_), content_.size());
      } else if (first == '/') {
        NoteName(RestOfWord());
      } else if (first == '<' || first == '>') {
        FollowAngle(first);
      } else if (first == '[') {
        OpenContainer(Container::kArray);
      } else if (first == ']') {
        EndContainer(Container::kArray);
      } else if (first == ')' || first == '{' || first == '}') {
        NoteBadToken();
      } else if (!kEndsWord[static_cast<unsigned char>(first)]) {
        NoteWord(RestOfWord());
      }
    }
    CloseTokens();
    if (in_path_) Close(survey_.closers, "n\n", 1);
    if (in_text_) Close(survey_.closers, "ET\n", 1);
    Close(survey_.closers, "EMC\n", marked_);
    Close(survey_.closers, "Q\n", saved_);
  }

 private:
  enum class Container { kArray, kDictionary, kInlineImage };
  static constexpr std::string_view kEnds[] = {" ]", " >>", "\nID\nEI\n"};  // By container.
  static constexpr int kInlineImageEnd = static_cast<int>(Container::kInlineImage);

  struct Open {
    Container container;
    bool key_given = false;  // A dictionary's key that waits for its value.
  };

  // With the byte that was just read.
  std::string_view RestOfWord() {
    const size_t begin = at_ - 1;
    while (at_ < content_.size() && !kEndsWord[static_cast<unsigned char>(content_[at_])]) ++at_;
    return content_.substr(begin, at_ - begin);
  }

  void SkipString() {
    size_t depth = 1;
    while (depth > 0 && at_ < content_.size()) {
      const char c = content_[at_++];
      if (c == '\\') ++at_;
      if (c == '(') ++depth;
      if (c == ')') --depth;
    }
    Close(survey_.token_closers, ")", depth);
    NoteObject(false);
  }

  // "<<" and ">>" end dictionaries, "<" begins a string of hexadecimal digits.
  void FollowAngle(char first) {
    if (at_ < content_.size() && content_[at_] == first) {
      ++at_;
      if (first == '<') return OpenContainer(Container::kDictionary);
      return EndContainer(Container::kDictionary);
    }
    if (first == '>') return NoteBadToken();
    at_ = std::min(content_.find('>', at_), content_.size());
    if (at_ == content_.size()) {
      Close(survey_.token_closers, ">", 1);
    } else {
      ++at_;
    }
    NoteObject(false);
  }

  void OpenContainer(Container container) {
    open_.push_back({container});
    RequireModestContent(open_.size(), kMostFindings);
  }

  // A closing bracket of another kind is one more object of what is open, and so is one where a
  // dictionary waits for a value.
  void EndContainer(Container container) {
    // Where nothing is open, poppler takes the bracket for an operator that it does not know.
    if (open_.empty()) {
      operands_ = 0;
      return;
    }
    if (open_.back().container != container || open_.back().key_given) {
      return NoteObject(false);
    }
    open_.pop_back();
    NoteObject(false);
  }

  // A token that cannot be read, where a dictionary waits for a value, ends the dictionary; an
  // inline image's data then begin.
  void NoteBadToken() {
    if (open_.empty()) return NoteObject(false);
    if (!open_.back().key_given) return;
    const Container container = open_.back().container;
    open_.pop_back();
    if (container == Container::kInlineImage) return SkipInlineImage();
    NoteObject(false);
  }

  // Dictionaries take objects as key and value, and pass over a key that is not a name. Outside
  // of them, each is an operand of the next operator.
  void NoteObject(bool is_name) {
    if (open_.empty()) {
      ++operands_;
      return;
    }
    if (open_.back().container == Container::kArray) return;
    bool& key_given = open_.back().key_given;
    key_given = !key_given && is_name;
  }

  void NoteName(std::string_view name) {
    if (name.find('#') != name.npos) {
      survey_.names.insert(DecodedName(name));
    } else if (!survey_.names.contains(name)) {
      survey_.names.emplace(name);
    }
    RequireModestContent(survey_.names.size(), kMostFindings);
    NoteObject(true);
  }

  // Hexadecimal strings come by as words too, but none is spelled like an operator below. Within
  // an array or a dictionary, an operator is an object like any other.
  void NoteWord(std::string_view word) {
    if (open_.empty()) {
      const bool is_operand =
          word.front() <= '9' || word == "true" || word == "false" || word == "null";
      return is_operand ? NoteObject(false) : NoteOperator(word);
    } else if (open_.back().container == Container::kInlineImage && word == "ID" &&
               !open_.back().key_given) {
      open_.pop_back();
      SkipInlineImage();
    } else {
      NoteObject(false);
    }
  }

  void NoteOperator(std::string_view word) {
    if (const auto least = kLeastOperands.find(word);
        least != kLeastOperands.end() && operands_ < least->second) {
      survey_.stops_drawing = true;
    }
    operands_ = 0;
    in_path_ = word == "m" || word == "l" || word == "c" || word == "v" || word == "y" ||
               word == "h" || word == "re" || word == "W" || word == "W*";
    if (in_path_) return;
    if (word == "q") {
      ++saved_;
    } else if (word == "Q" && saved_ > 0) {
      --saved_;
    } else if (word == "Q") {
      survey_.surplus_restores.push_back(at_ - 1);
      RequireModestContent(survey_.surplus_restores.size(), kMostFindings);
    } else if (word == "BT" || word == "ET") {
      in_text_ = word == "BT";
    } else if (word == "BMC" || word == "BDC") {
      ++marked_;
    } else if (word == "EMC" && marked_ > 0) {
      --marked_;
    } else if (word == "BI") {
      OpenContainer(Container::kInlineImage);
    } else if (word == "ID") {
      SkipInlineImage();
    }
  }

  // Data that run on to the end get the same end as a dictionary: after a token that cannot be
  // read, poppler takes them from the stream that follows, and looks there for their end.
  void SkipInlineImage() {
    at_ = FindEndOfInlineImage(content_, at_);
    if (at_ == content_.size()) Close(survey_.token_closers, kEnds[kInlineImageEnd], 1);
  }

  // The innermost first. A dictionary's last key gets a value, and an inline image's dictionary
  // an end. Its data then has nothing to take but the end of the stream that these closers have
  // to themselves.
  void CloseTokens() {
    for (; !open_.empty(); open_.pop_back()) {
      if (open_.back().key_given) survey_.token_closers += " null";
      survey_.token_closers += kEnds[static_cast<int>(open_.back().container)];
      // As a value it completes a pair, and as a key it is passed over.
      if (open_.size() > 1) open_[open_.size() - 2].key_given = false;
    }
    if (!survey_.token_closers.empty()) survey_.token_closers.insert(0, "\n");
  }

  void Close(std::string& closers, std::string_view closer, size_t times) {
    RequireModestContent(times, kMostFindings);
    for (; times > 0; --times) closers += closer;
  }

  std::string_view content_;
  Survey& survey_;
  size_t at_ = 0;
  size_t saved_ = 0;
  size_t marked_ = 0;
  bool in_text_ = false;
  bool in_path_ = false;
  std::vector<Open> open_;
  size_t operands_ = 0;  // Since the last operator.
};

}  // namespace

Survey::Survey(std::string_view content) : closers("\n") { Skimmer(content, *this).Run(); }

void Survey::DropSurplusRestores(std::string& content) const {
  for (const size_t offset : surplus_restores) content[offset] = ' ';
}

}  // namespace ravelo::pdfhost
