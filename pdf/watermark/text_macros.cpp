/*
 * Replaces what stands between percent signs in a single pass from left to right. ExpandTextMacros
 * finds the macros, ExpandMacro looks up the first field in the table, and the handler found there
 * makes the text from the stamp's context. What a handler returns is not scanned again, so a
 * percent sign in a document's title stays plain text.
 */
#include "pdf/watermark/text_macros.h"

#include <cstdio>
#include <ctime>

#include "pdf/host/handles.h"
#include "pdf/watermark/bates_number.h"
#include "pdf/watermark/macro_syntax.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

using Text = std::u16string_view;

struct Macro {
  Text text;             // All that stands between the percent signs.
  const char* argument;  // From the table of keys.
  const StampContext& context;
};

std::u16string BatesNumber(const Macro& macro) {
  return FormatBatesNumber(ParseBatesOptions(macro.text), macro.context.stampCount);
}

// With a range that starts at index 4 and a base of 0, the page at index 4 has page_number 5 and
// shows 1. The 64-bit parameter keeps the sum from overflowing.
std::u16string NumberFromRangeStart(int64_t page_number, const StampContext& context) {
  return IntToWString(page_number + context.sequenceBase - context.firstRangePage);
}

std::u16string PageNumber(const Macro& macro) {
  return NumberFromRangeStart(int64_t{macro.context.pageIndex} + 1, macro.context);
}

// Shifted like the page number, so that the last page of the document shows the same value for
// both: 10 pages with a first index of 4 give 6.
std::u16string PageCount(const Macro& macro) {
  return NumberFromRangeStart(host::PDDocGetNumPages(macro.context.doc), macro.context);
}

std::u16string FormatLocalTime(const Macro& macro) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  return Utf8ToWide({text, std::strftime(text, sizeof text, macro.argument, &local)});
}

std::u16string GetDocInfoText(const Macro& macro) {
  std::u16string text;
  IgnoreHostError([&] {
    char bytes[1023];
    // The size is capped at the buffer, so the view cannot run past it even if the host reports a
    // longer value. On a host error the text stays empty.
    const size_t size = host::PDDocGetInfo(macro.context.doc, macro.argument, bytes, sizeof bytes);
    text = FromPdfText({bytes, std::min(size, sizeof bytes)});
  });
  return text;
}

// A date that cannot be read is shown as it is stored.
std::u16string CreationDate(const Macro& macro) {
  std::u16string stored = GetDocInfoText(macro);
  int year, month, day, hour, minute, second;
  // NOLINTNEXTLINE(cert-err34-c): numbers of four digits cannot overflow.
  if (std::sscanf(WideToUtf8(stored).c_str(), "D:%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour,
                  &minute, &second) != 6) {
    return stored;
  }
  // What follows the seconds, such as a time zone, is not read, so the time appears as stored,
  // without conversion.
  char text[80];
  std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", year, month, day, hour, minute,
                second);
  return Utf8ToWide(text);
}

std::u16string FileName(const Macro& macro) {
  if (!macro.context.resultPath.empty()) return GetFileName(macro.context.resultPath);
  const HostPath path(host::ASFileAcquirePathName(host::PDDocGetFile(macro.context.doc)));
  const HostText text(host::ASFileSysGetPathText(path.get()));
  return GetFileName(host::ASTextGetUnicode(text.get()));
}

using MacroHandler = std::u16string (*)(const Macro&);

struct MacroKey {
  Text key;
  MacroHandler handler;
  const char* argument;
};

// Keys are case-sensitive: M is the month and m the minute. Rows without an argument pass null to
// their handler.
constexpr MacroKey kMacroKeyTable[] = {
    {u"B", BatesNumber},
    {u"P", PageNumber},
    {u"N", PageCount},
    {u"Y", FormatLocalTime, "%Y"},
    {u"M", FormatLocalTime, "%m"},
    {u"D", FormatLocalTime, "%d"},
    {u"H", FormatLocalTime, "%H"},
    {u"m", FormatLocalTime, "%M"},
    {u"S", FormatLocalTime, "%S"},
    {u"Author", GetDocInfoText, "Author"},
    {u"Title", GetDocInfoText, "Title"},
    {u"Subject", GetDocInfoText, "Subject"},
    {u"CreateDate", CreationDate, "CreationDate"},
    {u"FileName", FileName},
};

std::u16string ExpandMacro(Text macro_text, const StampContext& context) {
  if (macro_text.empty()) return u"%";
  // A doubled percent sign encloses nothing and stands for one percent sign.
  Text fields = macro_text;
  // The field is taken from a copy, because the handler and the fallback need the whole macro
  // text.
  const auto* known = std::ranges::find(kMacroKeyTable, TakeMacroField(fields), &MacroKey::key);
  if (known == std::end(kMacroKeyTable)) return std::u16string(macro_text);
  return known->handler({macro_text, known->argument, context});
}

}  // namespace

// When this is false one form serves all pages, so a macro that varies by page has to be listed
// here. A needless match only costs repeated work. The last pattern has no closing percent sign
// because options follow the key.
bool HasPageMacro(Text text) {
  return std::ranges::any_of(std::initializer_list<Text>{u"%P%", u"%B%", u"%B#"},
                             [&](Text macro) { return text.find(macro) != text.npos; });
}

std::u16string ExpandTextMacros(Text text, const StampContext& context) {
  std::u16string result;
  for (size_t start = 0; (start = text.find(u'%')) != text.npos;) {
    result += text.substr(0, start);
    text.remove_prefix(start + 1);
    const size_t end = FindOutsideQuotes(text, u'%');
    // The opening sign is already removed and the rest is added below, so "100% sure" becomes "100
    // sure".
    if (end == text.npos) break;
    result += ExpandMacro(text.substr(0, end), context);
    text.remove_prefix(end + 1);
  }
  return result += text;
}

}  // namespace ravelo
