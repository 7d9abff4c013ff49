#include "companions/pellix/pdf/content.h"

#include <cstdlib>
#include <qpdf/Pl_QPDFTokenizer.hh>
#include <stdexcept>

namespace ravelo::pellix {
namespace {

class OperationReader : public Object::TokenFilter {
 public:
  explicit OperationReader(const std::function<void(const Operation&)>& visit) : visit_(visit) {}

  void handleToken(const QPDFTokenizer::Token& token) override {
    operation_.text += token.getRawValue();
    switch (token.getType()) {
      case QPDFTokenizer::tt_word:
        operation_.name = token.getValue();
        Deliver();
        break;
      case QPDFTokenizer::tt_space:
      case QPDFTokenizer::tt_comment:
        break;
      default:
        operation_.operands.push_back(token);
    }
  }

  void handleEOF() override { Deliver(); }

 private:
  void Deliver() {
    visit_(operation_);
    operation_.name.clear();
    operation_.operands.clear();
    operation_.text.clear();
  }

  const std::function<void(const Operation&)>& visit_;
  Operation operation_;
};

}  // namespace

std::vector<double> Operation::Numbers() const {
  std::vector<double> numbers;
  for (const QPDFTokenizer::Token& token : operands) {
    if (token.getType() == QPDFTokenizer::tt_integer || token.getType() == QPDFTokenizer::tt_real) {
      numbers.push_back(std::strtod(token.getValue().c_str(), nullptr));
    }
  }
  return numbers;
}

std::string Operation::NameOperand() const {
  const bool is_name = !operands.empty() && operands.back().getType() == QPDFTokenizer::tt_name;
  return is_name ? operands.back().getValue() : "";
}

void ForEachOperation(const std::string& content,
                      const std::function<void(const Operation&)>& visit) {
  OperationReader reader(visit);
  Pl_QPDFTokenizer tokenizer("content", &reader);
  tokenizer.writeString(content);
  tokenizer.finish();
}

std::string ContentOf(Object holder) {
  std::string content;
  for (const Object& stream : holder.isStream() ? std::vector{holder} : holder.getPageContents()) {
    const std::optional<std::string> data = Decode(stream);
    if (!data) throw std::runtime_error("the PDF is damaged: a page's content cannot be read");
    content += *data + '\n';
  }
  return content;
}

}  // namespace ravelo::pellix
