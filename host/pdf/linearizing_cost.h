#pragma once

#include <qpdf/QPDF.hh>

namespace ravelo::pdfhost {

// Whether qpdf can linearize the document at a cost that grows no faster than its pages. Its
// linearizer walks, for every page, all that the page reaches, and notes every indirect object on
// the way: some 150 bytes and 10 microseconds apiece. Pages that share a great many objects (one
// resource dictionary for all of them, holding thousands of images, say) make that grow with the
// square of the file: two megabytes can take gigabytes and minutes.
bool IsModestToLinearize(QPDF& pdf);

}  // namespace ravelo::pdfhost
