/*
 * Sorts files by extension into groups that share a LibreOffice application and an expected
 * content, and answers two questions from that one table. A lookup by path tells what the file
 * should hold, whether or not the application is installed. The list of printable types takes in
 * just the groups whose application library is found in the program folder.
 */
#include "companions/print/document_types.h"

#include "companions/print/office_suite.h"
#include "platform/file_types.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::office {
namespace {

// Each application is a package of its own; this file of its tells that it is installed.
constexpr char16_t kWriter[] = u"libswlo.so";
constexpr char16_t kCalc[] = u"libsclo.so";
constexpr char16_t kImpress[] = u"libwpftimpresslo.so";
constexpr char16_t kDraw[] = u"libwpftdrawlo.so";

struct TypeGroup {
  const char16_t* application;
  Content content;
  std::u16string_view extensions;
};

// Every list ends in a semicolon, because GetSupportFileTypes joins them without adding one.
constexpr TypeGroup kTypeGroups[] = {
    {kWriter, Content::kDocument,
     u".DOC;.DOCX;.DOCM;.DOT;.DOTX;.DOTM;.RTF;.ODT;.OTT;.FODT;.SXW;.WPD;"},
    {kWriter, Content::kWebPage, u".HTML;.HTM;.SHTML;.SHTM;.PLG;"},
    {kWriter, Content::kPlainText, u".TXT;.TEXT;.INI;.LOG;"},
    {kCalc, Content::kDocument, u".XLSX;.XLSM;.XLSB;.XLTX;.XLTM;.ODS;.OTS;.FODS;.SXC;.123;"},
    {kCalc, Content::kSpreadsheet, u".XLS;"},
    {kCalc, Content::kSeparatedValues, u".CSV;.TSV;"},
    {kImpress, Content::kDocument,
     u".PPT;.PPTX;.PPTM;.PPS;.PPSX;.POT;.POTX;.POTM;.ODP;.OTP;.FODP;.SXI;"},
    {kDraw, Content::kDocument, u".VSD;.VSDX;.ODG;.OTG;.FODG;.DXF;"},
};

}  // namespace

Content ExpectedContent(std::u16string_view path) {
  const std::u16string extension = GetExtension(path);
  for (const TypeGroup& group : kTypeGroups) {
    if (ListsType(group.extensions, extension)) return group.content;
  }
  return Content::kDocument;
}

std::string GetSupportFileTypes() {
  const std::u16string folder = ProgramFolder();
  std::u16string types;
  for (const TypeGroup& group : kTypeGroups) {
    // With an empty folder the test would look for the bare library name in the current directory.
    if (!folder.empty() && IsFile(folder + group.application)) types += group.extensions;
  }
  return WideToUtf8(types);
}

}  // namespace ravelo::office
