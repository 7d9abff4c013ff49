// Host handles that give themselves back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pdf/host/routines.h"

namespace ravelo {

template <const auto& Release>
struct HostRelease {
  void operator()(auto* handle) const {
    IgnoreHostError([&] { Release(handle); });
  }
};

template <typename Handle, const auto& Release>
using HostHandle = std::unique_ptr<std::remove_pointer_t<Handle>, HostRelease<Release>>;

using HostText = HostHandle<ASText, host::ASTextDestroy>;
using HostPath = HostHandle<ASPathName, host::ASFileSysReleasePath>;
using HostFile = HostHandle<ASFile, host::ASFileClose>;
using HostStream = HostHandle<ASStm, host::ASStmClose>;
using HostPage = HostHandle<PDPage, host::PDPageRelease>;
using HostPageContent = HostHandle<PDEContent, host::PDPageReleasePDEContent>;
// Whatever a Create routine of the content tables made: a content, an element, a font, ...
using HostPdeObject = HostHandle<PDEObject, host::PDERelease>;
using HostTextRuns = HostHandle<TextRunRecord*, host::PDTextRunsRelease>;

// A path of the default file system.
HostPath MakeHostPath(const std::u16string& path);
HostFile OpenHostFile(const std::u16string& path);

// Between wide text and the bytes of a PDF text string.
std::string ToPdfText(const std::u16string& text);
std::u16string FromPdfText(std::string_view bytes);
// Always as UTF-16 with its byte-order mark, where ToPdfText takes single bytes if it can.
std::string ToUtf16PdfText(std::u16string_view text);

}  // namespace ravelo
