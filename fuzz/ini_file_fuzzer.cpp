// Any bytes are an ini file, and what is set in one can be read back.
#include <cstdint>
#include <cstdlib>

#include "platform/ini_file.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ravelo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = Utf8ToWide(bytes);
  if (WideToUtf8(text) != bytes) std::abort();

  IniFile ini = IniFile::Parse(bytes);
  ini.GetInt(u"General", u"Count");
  for (const std::u16string& line : ini.SectionLines(u"General")) ini.Find(u"General", line);

  const std::u16string value = text.substr(0, text.find_first_of(u"\r\n"));
  ini.SetString(u"General", u"Title", value);
  if (ini.Find(u"general", u"TITLE") != value) std::abort();
  return 0;
}
