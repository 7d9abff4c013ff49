#pragma once

#include <string>

#include "ravelo/host/core.h"

namespace ravelo::pdfhost {

ASAtom ASAtomFromString(const char* text);
// Empty for the null atom.
const char* ASAtomGetString(ASAtom atom);

// qpdf spells a name with its slash, and an atom has none.
inline std::string NameOf(ASAtom atom) { return std::string("/") + ASAtomGetString(atom); }
inline ASAtom AtomOf(const std::string& name) { return ASAtomFromString(name.c_str() + 1); }

}  // namespace ravelo::pdfhost
