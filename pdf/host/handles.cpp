#include "pdf/host/handles.h"

namespace ravelo {

HostPath MakeHostPath(const std::u16string& path) {
  const HostText text(host::ASTextFromUnicode(path.c_str()));
  return HostPath(host::ASFileSysCreatePathName(
      host::ASGetDefaultFileSys(), host::ASAtomFromString("DIPathWithASText"), text.get()));
}

HostFile OpenHostFile(const std::u16string& path) {
  return HostFile(host::ASFileSysOpenFile(host::ASGetDefaultFileSys(), MakeHostPath(path).get()));
}

std::string ToPdfText(const std::u16string& text) {
  const HostText host_text(host::ASTextFromUnicode(text.c_str()));
  size_t size = 0;
  const HostHandle<char*, host::ASfree> bytes(host::ASTextGetPDTextCopy(host_text.get(), &size));
  return {bytes.get(), size};
}

std::u16string FromPdfText(std::string_view bytes) {
  const HostText text(host::ASTextFromSizedPDText(bytes.data(), bytes.size()));
  return host::ASTextGetUnicode(text.get());
}

std::string ToUtf16PdfText(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t unit : text) bytes += {static_cast<char>(unit >> 8), static_cast<char>(unit)};
  return bytes;
}

}  // namespace ravelo
