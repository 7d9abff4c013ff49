#include "host/pdf/content/operations.h"

#include <algorithm>
#include <charconv>
#include <qpdf/BufferInputSource.hh>

namespace ravelo::pdfhost {
namespace {

using Token = QPDFTokenizer::Token;

constexpr size_t kMostOperands = 1 << 16;

class Tokens {
 public:
  // The buffer neither owns nor changes the bytes.
  explicit Tokens(std::string_view bytes)
      : buffer_(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size()),
        input_(std::make_shared<BufferInputSource>("content", &buffer_)) {
    tokenizer_.allowEOF();
  }

  Token Next() { return tokenizer_.readToken(input_, "", true); }
  size_t offset() const { return std::min<size_t>(input_->tell(), buffer_.getSize()); }

  // Right after "ID".
  void SkipImageData() {
    char separator = 0;
    if (input_->read(&separator, 1) == 0) return;
    tokenizer_.expectInlineImage(input_);
    Next();
  }

 private:
  Buffer buffer_;
  std::shared_ptr<InputSource> input_;
  QPDFTokenizer tokenizer_;
};

bool IsOperand(const Token& token) {
  const auto type = token.getType();
  return type == QPDFTokenizer::tt_integer || type == QPDFTokenizer::tt_real ||
         type == QPDFTokenizer::tt_name || type == QPDFTokenizer::tt_string;
}

}  // namespace

double NumberOf(const Token& token) {
  if (!token.isInteger() && token.getType() != QPDFTokenizer::tt_real) return 0;
  std::string_view text = token.getValue();
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

double Operation::Number(size_t from_end) const {
  return from_end <= operands.size() ? NumberOf(operands[operands.size() - from_end]) : 0;
}

std::string Operation::Name(size_t from_end) const {
  if (from_end > operands.size()) return {};
  const Token& token = operands[operands.size() - from_end];
  return token.getType() == QPDFTokenizer::tt_name ? token.getValue() : "";
}

QPDFMatrix Operation::Matrix() const {
  if (operands.size() < 6) return {};
  return {Number(6), Number(5), Number(4), Number(3), Number(2), Number(1)};
}

bool Operation::IsOneOf(std::initializer_list<std::string_view> names) const {
  return std::ranges::find(names, name) != names.end();
}

void ForEachOperation(std::string_view content,
                      const std::function<void(const Operation&)>& visit) {
  Tokens tokens(content);
  Operation operation;
  while (tokens.offset() < content.size()) {
    Token token = tokens.Next();
    if (IsOperand(token)) {
      if (operation.operands.size() < kMostOperands) operation.operands.push_back(std::move(token));
    } else if (token.isWord("ID")) {
      tokens.SkipImageData();
    } else if (token.isWord() && !token.isWord("BI")) {
      operation.name = token.getValue();
      operation.span = {operation.span.end, tokens.offset()};
      visit(operation);
      operation.operands.clear();
    }
  }
}

size_t FindEndOfInlineImage(std::string_view content, size_t after_id) {
  Tokens tokens(content.substr(after_id));
  tokens.SkipImageData();
  return after_id + tokens.offset();
}

}  // namespace ravelo::pdfhost
