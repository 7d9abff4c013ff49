#pragma once

#include <functional>
#include <qpdf/QPDFTokenizer.hh>
#include <string>
#include <vector>

#include "companions/pellix/pdf/objects.h"

namespace ravelo::pellix {

// An operator with what precedes it. An inline image is three: "BI", then "ID" with the tokens of
// the dictionary, then "EI" with the data.
struct Operation {
  std::string name;
  std::vector<QPDFTokenizer::Token> operands;
  // As it stands in the content. Joined, the texts of all operations are the content.
  std::string text;

  std::vector<double> Numbers() const;
  // The last operand if that is a name, else nothing.
  std::string NameOperand() const;
};

void ForEachOperation(const std::string& content,
                      const std::function<void(const Operation&)>& visit);

// The decoded content of a page, or of a form or the like. Throws when it is damaged.
std::string ContentOf(Object holder);

}  // namespace ravelo::pellix
