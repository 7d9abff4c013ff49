/*
 * Keeps one process-wide table that gives equal texts the same atom, and turns an atom back into
 * its text. An atom is the index of its text, and a mutex guards both directions.
 */
#include "host/pdf/atoms.h"

#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace ravelo::pdfhost {
namespace {

struct Atoms {
  std::mutex mutex;
  std::deque<std::string> texts;  // Its elements never move.
  std::unordered_map<std::string_view, ASAtom> by_text;
};

Atoms& AllAtoms() {
  static Atoms atoms;
  return atoms;
}

}  // namespace

ASAtom ASAtomFromString(const char* text) {
  if (!text) return ASAtomNull;
  Atoms& atoms = AllAtoms();
  const std::lock_guard lock(atoms.mutex);
  if (const auto known = atoms.by_text.find(text); known != atoms.by_text.end()) {
    return known->second;
  }
  const auto atom = static_cast<ASAtom>(atoms.texts.size());
  // The key must view the stored copy, as the caller's text may not last.
  atoms.by_text.emplace(atoms.texts.emplace_back(text), atom);
  return atom;
}

const char* ASAtomGetString(ASAtom atom) {
  Atoms& atoms = AllAtoms();
  const std::lock_guard lock(atoms.mutex);
  // An atom beyond the table, the null atom among them, reads as empty.
  return atom < atoms.texts.size() ? atoms.texts[atom].c_str() : "";
}

}  // namespace ravelo::pdfhost
