#include "host/cli/formats.h"

#include <fmt/core.h>

#include "host/cli/job.h"
#include "platform/list_files.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

struct Kind {
  const char* name;
  const char16_t* extensions;
};

// The module has no list to hand out; it only answers for one extension at a time.
constexpr Kind kKinds[] = {
    {"PDF", u".pdf,.cpy"},
    {"Documents", u".doc,.docx,.docm,.dot,.dotx,.dotm,.rtf,.odt,.ott,.fodt,.sxw,.wpd"},
    {"Spreadsheets", u".xls,.xlsx,.xlsm,.xlsb,.xltx,.xltm,.ods,.ots,.fods,.sxc,.123,.csv,.tsv"},
    {"Presentations", u".ppt,.pptx,.pptm,.pps,.ppsx,.pot,.potx,.potm,.odp,.otp,.fodp,.sxi"},
    {"Drawings", u".vsd,.vsdx,.odg,.otg,.fodg,.dxf,.dwg,.dwt,.wmf,.emf"},
    {"Web pages", u".html,.htm,.shtml,.shtm,.plg"},
    {"Text", u".txt,.text,.ini,.log"},
    {"Mail", u".eml,.msg"},
    {"Print files", u".ps,.eps,.xps,.oxps"},
    {"Images", u".jpg,.jpeg,.png,.tif,.tiff,.gif,.bmp,.pcx,.tga,.tag,.psd,.wbmp,.pcd"},
    {"JPEG 2000", u".jp2,.jpx,.jpf,.j2c,.j2k"},
};

}  // namespace

ExitStatus ListFormats() {
  for (const Kind& kind : kKinds) {
    std::u16string supported;
    for (const std::u16string& extension : SplitUniqueList(kind.extensions)) {
      if (Batch().IsFileSupported(extension.c_str())) supported += u' ' + extension;
    }
    if (!supported.empty()) fmt::print("{:<14}{}\n", kind.name, WideToUtf8(supported));
  }
  return kAllDone;
}

}  // namespace ravelo::cli
