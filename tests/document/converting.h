#pragma once

#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {

// Takes "in.pdf" through the command, with a set of the test's own, to "out/in.pdf".
class Converting : public Sandbox {
 protected:
  static constexpr char kResult[] = "out/in.pdf";

  Converting() { Write("in.pdf", SamplePdf({"one", "two", "three"})); }

  static Outcome Convert(const std::string& set_keys) {
    WriteSet(set_keys);
    return Ravelo({"convert", "in.pdf", "-o", "out", "--overwrite", "--sets", "sets.ini"});
  }

  static std::string Header() { return Read(kResult).substr(0, 8); }
};

}  // namespace ravelo::test
