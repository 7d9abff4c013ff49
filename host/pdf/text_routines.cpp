/*
 * Makes, reads and frees the text objects that callers hold by pointer, kept as UTF-16 and
 * converted to and from PDF strings by way of UTF-8.
 */
#include <cstdlib>

#include "host/pdf/handles.h"
#include "host/pdf/tables.h"
#include "platform/text.h"

namespace ravelo::pdfhost {
namespace {

ASText ASTextFromUnicode(const char16_t* text) {
  return new ASTextRec{std::u16string(TextOrEmpty(text))};
}

ASText ASTextFromSizedPDText(const char* bytes, size_t size) {
  // qpdf tells the encoding by the byte order mark, and takes bytes without one as PDFDocEncoding.
  return new ASTextRec{Utf8ToWide(QPDFObjectHandle::newString({bytes, size}).getUTF8Value())};
}

// The pointer belongs to the text and ends with it.
const char16_t* ASTextGetUnicode(ASText text) { return text->text.c_str(); }

char* ASTextGetPDTextCopy(ASText text, size_t* size) {
  const std::string bytes =
      QPDFObjectHandle::newUnicodeString(WideToUtf8(text->text)).getStringValue();
  // Comes from calloc, so it is to be released with free(). The extra zero byte is not counted in
  // *size.
  auto* copy = static_cast<char*>(std::calloc(bytes.size() + 1, 1));
  if (!copy) throw std::bad_alloc();
  *size = bytes.copy(copy, bytes.size());
  return copy;
}

void ASTextDestroy(ASText text) { delete text; }

}  // namespace

void OfferTextRoutines(Tables& tables) {
  RAVELO_OFFER(tables.as_extra, ASTextFromUnicode);
  RAVELO_OFFER(tables.as_extra, ASTextFromSizedPDText);
  RAVELO_OFFER(tables.as_extra, ASTextGetUnicode);
  RAVELO_OFFER(tables.as_extra, ASTextGetPDTextCopy);
  RAVELO_OFFER(tables.as_extra, ASTextDestroy);
}

}  // namespace ravelo::pdfhost
