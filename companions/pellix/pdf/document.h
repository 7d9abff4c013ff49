#pragma once

#include <functional>
#include <qpdf/QPDF.hh>
#include <string>

namespace ravelo::pellix {

// Opens the source, lets `change` work on it, and writes the helper's result if that returns true.
// Whatever `change` leaves alone is passed through, the encryption included. Throws when the source
// needs a password, has no pages or is damaged beyond repair.
void RewritePdf(const std::string& source, const std::function<bool(QPDF&)>& change);

void SavePdf(QPDF& pdf, const std::string& path);

}  // namespace ravelo::pellix
