/*
 * Checks a record against the tables of its form. FindProblem goes through the pages in order,
 * returns the first number out of range, and runs the form's own check only when there is none.
 */
#include "companions/editors/form.h"

#include <fmt/core.h>

#include "platform/text.h"

namespace ravelo::editors {
namespace {

std::optional<Problem> CheckRange(const Field& field, const Record& record) {
  const auto* number = std::get_if<Number>(&field.kind);
  // A field that does not apply is hidden, so the user could not mend it.
  if (!number || !field.AppliesTo(record)) return std::nullopt;
  const Range range = number->range(record);
  const double value = record.GetReal(field.key);
  if (value >= range.least && value <= range.most) return std::nullopt;

  // Without its access key mark, "&First page" with a value of 0 gives "First page must lie
  // between 1 and 99999."
  std::u16string label(field.label);
  std::erase(label, u'&');
  return Problem{field.key, label + Utf8ToWide(fmt::format(" must lie between {:g} and {:g}.",
                                                           range.least, range.most))};
}

}  // namespace

std::optional<Problem> FindProblem(const Form& form, const Record& record) {
  for (const Page& page : form.pages) {
    for (const Field& field : page.fields) {
      if (auto problem = CheckRange(field, record)) return problem;
    }
  }
  return form.check ? form.check(record) : std::nullopt;
}

}  // namespace ravelo::editors
