#pragma once

#include <qpdf/QPDF.hh>
#include <string>

namespace ravelo::pdfhost {

// The file identifier is a pair: the first part names the document for as long as it lives, the
// second this version of it. qpdf keeps the first part of the file that a document came from, and
// makes the second (and the first of a new document, or of one whose identifier is damaged) from
// the description of its output, the time in seconds and the document information. Within one
// second that is not enough, so the description is this seed.
//
// Text that no other document written by any process gets: the path, the time to the nanosecond,
// the process, a count of the documents written here and a summary of the content.
std::string IdentifierSeed(QPDF& pdf, const std::u16string& path);

}  // namespace ravelo::pdfhost
