// Drawing through the host's content tables, and looking at what comes of it.
#pragma once

#include <string>
#include <vector>

#include "pdf/document/open.h"
#include "pdf/host/cos.h"
#include "tests/support/ink.h"

namespace ravelo::test {

// A page of 200 by 200 points. It has the font /F1, and `objects` are numbered from 5.
struct Sheet {
  std::string content;
  std::string resources;
  std::vector<std::string> objects;
  std::string catalog;
  std::string page;

  std::string Pdf() const;
};

// Writes the file and opens it.
PdfDocument Open(const std::string& path, const std::string& bytes);
void Save(PDDoc document, const std::string& path);

ASFixedMatrix Shift(int x, int y);

struct Lettering {
  std::u16string text;
  const char* font = "Arial";
  int size = 20;
  ASInt32 render_mode = kPDETextFill;
  ASFixed slant = 0;
};

// One line of red text from the origin on, run by run.
HostPdeObject NewText(PDDoc document, const Lettering& lettering);
// A form that is as large as the element's box.
CosObject FormOf(PDDoc document, PDEElement element);
void Place(PDDoc document, int page_index, ASInt32 where, CosObj form, ASFixedMatrix matrix);

// In points from the lower left corner.
struct Box {
  double left, bottom, right, top;
};
std::ostream& operator<<(std::ostream& stream, const Box& box);
Box BoxOf(const ASFixedRect& box);
// Around all pixels that are not white, at 72 dots per inch; all zeros for none.
Box InkBox(const Picture& picture);
::testing::AssertionResult IsNear(const Box& a, const Box& b, double tolerance);

}  // namespace ravelo::test
