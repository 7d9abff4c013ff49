#include "printing/local_copy.h"

#include <chrono>

#include "platform/automation.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr std::u16string_view kUnsafeExtensions =
    u".ad;.adp;.crt;.ins;.mdb;.mde;.msc;.msp;.sct;.shb;.vb;.wsc;.wsf;.cpl;.shs;.vsd;.vst;.vss;.vsw;"
    u".asp;.bas;.bat;.chm;.cmd;.com;.exe;.hlp;.hta;.inf;.isp;.js;.jse;.lnk;.msi;.mst;.pcd;.pif;"
    u".reg;.scr;.url;.vbe;.vbs;.ws;.wsh;";
constexpr int kAlwaysUnsafeFlag = 0x20000;

// Takes the name by creating the file; empty when none can be created.
std::u16string MakeLocalCopyName(std::u16string_view path) {
  const std::u16string extension = GetExtension(path);
  const std::u16string folder = DraftFolder();
  if (folder.empty()) return {};
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  for (auto ticks = std::chrono::ceil<Duration>(now).count();; ++ticks) {
    std::u16string name = FormatText(
        u"%sVorn%d%s", {folder, IntToWString(ticks), extension.empty() ? u".pdf" : extension});
    if (CreateNewFile(name)) return name;
    if (GetLastError() != kFileExists) return {};
  }
}

}  // namespace

bool IsUnsafeFileType(std::u16string_view path) {
  const std::u16string extension = ToLower(GetExtension(path));
  if (extension.size() < 2) return false;
  if (kUnsafeExtensions.find(extension) != std::u16string_view::npos) return true;
  const int flags = Registry::Read().GetInt(u"HKCR\\" + GetFileType(extension), u"EditFlags");
  return (flags & kAlwaysUnsafeFlag) != 0;
}

bool IsUnsafeNetworkFile(std::u16string_view path) {
  return IsOnNetwork(path) && IsUnsafeFileType(path);
}

ScopedPath MakeLocalCopy(std::u16string_view path) {
  ScopedPath copy(MakeLocalCopyName(path));
  return copy && CopyFile(path, copy.path()) ? std::move(copy) : ScopedPath();
}

}  // namespace ravelo
