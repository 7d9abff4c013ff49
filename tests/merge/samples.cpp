/*
 * Writes small source PDFs, with chosen entries in the catalog and pages or with a password, and
 * reads attachments back by running pdfdetach. The files unlocked.pdf and detached are scratch
 * names in the current folder, so a call overwrites what an earlier one left there.
 */
#include "tests/merge/samples.h"

#include <fmt/core.h>

#include <regex>

#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

void TwoPages::WriteTo(const std::string& path) const {
  Strings all = {fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog),
                 "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] /MediaBox [0 0 200 100] >>"};
  for (const std::string& entries : {first_page, second_page}) {
    all.push_back(fmt::format("<< /Type /Page /Parent 2 0 R {} >>", entries));
  }
  all.insert(all.end(), objects.begin(), objects.end());
  Write(path, PdfOfObjects(all));
}

std::string Filespec(const std::string& name, int stream) {
  return fmt::format("<< /Type /Filespec /F ({}) /EF << /F {} 0 R >> >>", name, stream);
}

Strings Matches(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  Strings found;
  for (std::sregex_iterator match(text.begin(), text.end(), expression), end; match != end;
       ++match) {
    // The pattern needs at least one group: without one, str(1) is empty and so is each string
    // found.
    std::string& groups = found.emplace_back(match->str(1));
    for (size_t i = 2; i < match->size(); ++i) groups += ' ' + match->str(i);
  }
  return found;
}

Strings Attachments(const std::string& path) {
  Strings files = Matches(RunProgram({"pdfdetach", "-list", path}).out, "\n\\d+: (.*)");
  for (size_t i = 0; i < files.size(); ++i) {
    // pdfdetach counts from 1 in the order of its list, so files[0] is saved as number 1.
    RunProgram({"pdfdetach", "-save", std::to_string(i + 1), "-o", "detached", path});
    files[i] += ' ' + Read("detached");
  }
  return files;
}

void WriteLocked(const std::string& path, const std::string& text) {
  Write("unlocked.pdf", SamplePdf({text}));
  // A failed ASSERT_EQ leaves only this function; the caller goes on.
  ASSERT_EQ(RunProgram({"qpdf", "--encrypt", "secret", "secret", "128", "--use-aes=y", "--",
                        "unlocked.pdf", path})
                .status,
            0);
}

}  // namespace ravelo::test
