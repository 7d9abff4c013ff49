#include "host/pdf/content/survey.h"

#include <algorithm>
#include <array>
#include <qpdf/BufferInputSource.hh>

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

std::string DecodedName(std::string_view name) {
  const auto input = std::make_shared<BufferInputSource>("name", std::string(name) + " ");
  return QPDFTokenizer().readToken(input, "", true).getValue();
}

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
      } else if (!kEndsWord[static_cast<unsigned char>(first)]) {
        // Hexadecimal strings come by as words too, but none is spelled like an operator below.
        const std::string_view word = RestOfWord();
        if (first > '9') NoteOperator(word);
      }
    }
    if (in_path_) Close("n\n", 1);
    if (in_text_) Close("ET\n", 1);
    Close("EMC\n", marked_);
    Close("Q\n", saved_);
  }

 private:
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
    Close(")", depth);
  }

  void NoteName(std::string_view name) {
    if (name.find('#') != name.npos) {
      survey_.names.insert(DecodedName(name));
    } else if (!survey_.names.contains(name)) {
      survey_.names.emplace(name);
    }
    RequireModestContent(survey_.names.size(), kMostFindings);
  }

  void NoteOperator(std::string_view word) {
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
    } else if (word == "ID") {
      at_ = FindEndOfInlineImage(content_, at_);
      if (at_ == content_.size()) Close("EI\n", 1);
    }
  }

  void Close(std::string_view closer, size_t times) {
    RequireModestContent(times, kMostFindings);
    for (; times > 0; --times) survey_.closers += closer;
  }

  std::string_view content_;
  Survey& survey_;
  size_t at_ = 0;
  size_t saved_ = 0;
  size_t marked_ = 0;
  bool in_text_ = false;
  bool in_path_ = false;
};

}  // namespace

Survey::Survey(std::string_view content) : closers("\n") { Skimmer(content, *this).Run(); }

void Survey::DropSurplusRestores(std::string& content) const {
  for (const size_t offset : surplus_restores) content[offset] = ' ';
}

}  // namespace ravelo::pdfhost
