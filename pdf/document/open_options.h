#pragma once

#include <string>

#include "ravelo/host/core.h"

namespace ravelo {

// How a viewer presents a document when it opens it.
struct OpenOptions {
  int NavigationPane = 0;  // 0 none, 1 bookmarks, 2 thumbnails, 3 attachments, 4 layers.
  int Magnification = 0;   // 0 the viewer's, 1 visible width, 2 width, 3 page, else per cent.
  int Layout = 0;          // 0 the viewer's, or 1 to 6.
  int InitialWindow = 0;   // 0 nothing, 1 fit the page, 2 centre, 4 full screen.
  int InitialPage = 0;     // From 1; a page that the document lacks counts as the first.
  bool bHideMenubar = false;
  bool bHideToolbar = false;
  bool bHideControl = false;
  bool bDocumentTitle = false;
};

// From the section [Open Option] of a document-information file. What is missing or out of range
// gets its default.
OpenOptions ReadOpenOptions(const std::u16string& path);

// Always rewrites the page layout, the page mode and the viewer preferences.
bool ApplyOpenOptions(PDDoc document, const OpenOptions& options);

}  // namespace ravelo
