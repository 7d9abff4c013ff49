#pragma once

#include <functional>
#include <qpdf/QPDFTokenizer.hh>
#include <stdexcept>
#include <string>
#include <string_view>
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

// What the functions below throw when a content cannot be decoded.
class DamagedContent : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using OperationVisitor = std::function<void(const Operation&)>;

// The content of a page, or of a form or the like, is read as it is decoded, so that however far
// it inflates, only a few tokens of it are in memory at once. No token of a real document comes
// near kMostTokenSize: a longer one is cut into pieces of that size, and an operation with more
// operands or text than a real one ever has is handed over unnamed, in pieces. Throws when the
// content is damaged.
constexpr size_t kMostTokenSize = 32 << 20;
void ForEachOperation(const Object& holder, const OperationVisitor& visit);
// Content that is written in a string, as an annotation's default look is.
void ForEachOperation(std::string_view content, const OperationVisitor& visit);

// Equal for equal decoded content. Throws when the content is damaged.
std::string ContentDigest(const Object& holder);

// The decoded content, for content that is known to be small. Throws when it is damaged or is not.
std::string ContentOf(const Object& holder);

}  // namespace ravelo::pellix
