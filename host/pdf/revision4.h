// Encryption of security revision 4 with any permission word.
#pragma once

#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <string>

namespace ravelo::pdfhost {

// qpdf's own setter for this revision always grants extraction for accessibility, which the format
// still lets a document refuse. This one takes the permission word as it is, and the passwords as
// they are to be typed.
void SetRevision4Encryption(QPDFWriter& writer, const std::string& user, const std::string& owner,
                            uint32_t permissions, bool encrypt_metadata, bool aes);

}  // namespace ravelo::pdfhost
