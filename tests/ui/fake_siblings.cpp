// Stands in for the settings editors, Pellix and Dorvik. Calls are noted in the file "calls".

#include <fstream>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/api.h"

using namespace ravelo;

namespace {

// Opens, appends and closes in one statement, so a test can read the note as soon as the call
// returns.
void Note(const std::string& call) { std::ofstream("calls", std::ios::app) << call << '\n'; }

}  // namespace

// Adds an item and picks it.
RAVELO_API int PickWaterMarkItemW(const char16_t* list, const char16_t* defaults, int32_t* item) {
  IniFile ini = IniFile::Load(list);
  // Noted before the item is changed, so the note holds the number that the caller passed in.
  Note("watermark " + std::to_string(*item) + ' ' + WideToUtf8(defaults));
  ini.SetString(u"Control 3", u"Title", u"Three");
  ini.SetInt(u"General", u"Count", 3);
  // The count, the selection and the returned item all have to name the added section, number 3.
  ini.SetInt(u"General", u"CurrentSelection", 3);
  *item = 3;
  return ini.Save(list);
}

// Is always cancelled.
RAVELO_API int PickSecurityItemW(const char16_t*, const char16_t*, int32_t*) {
  Note("security");
  return 0;
}

// Item 2 is the one that counts as invalid, which lets a test choose either answer by number.
RAVELO_API int IsSelectedSecurityItemValidW(const char16_t*, int item) { return item != 2; }

RAVELO_API int PopDocumentSettingsUIW(const char16_t* file) {
  Note("document " + WideToUtf8(GetFileName(file)));
  return WriteFile(file, "edited");
}

RAVELO_API void ShowSettings(int flags, void*) { Note("settings " + std::to_string(flags)); }

RAVELO_API void ShowHelp(int id) { Note("help " + std::to_string(id)); }

RAVELO_API int IsSheaflineInstalled() { return IsFile(u"sheafline"); }

// Zero means available, the reverse of IsSheaflineInstalled above; a file named "dms" switches it
// on.
RAVELO_API int IsDMSAvailable() { return IsFile(u"dms") ? 0 : 1; }
