#include "pdf/document/open_options.h"

#include "pdf/host/cos.h"
#include "platform/ini_file.h"

namespace ravelo {
namespace {

enum Window { kFitWindow = 1, kCenterWindow = 2, kFullScreen = 4 };

struct Pane {
  const char* page_mode;
  const char* after_full_screen;
};

// Entry 0 of each table is for "none".
constexpr int kMagnifications[] = {0, 1, 2, 3, 25, 50, 75, 100, 125, 150, 200, 400, 800, 1600};
constexpr const char* kFitTypes[] = {nullptr, "FitBH", "FitH", "Fit"};
constexpr const char* kLayouts[] = {nullptr,         "SinglePage",   "OneColumn",     "TwoPageLeft",
                                    "TwoColumnLeft", "TwoPageRight", "TwoColumnRight"};
constexpr Pane kPanes[] = {{"UseNone", nullptr},
                           {"UseOutlines", "UseOutlines"},
                           {"UseThumbs", "UseThumbs"},
                           {"UseAttachments", "UseNone"},
                           {"UseOC", "UseOC"}};

int IndexOrNone(const auto& table, int value) {
  return value > 0 && value < std::ssize(table) ? value : 0;
}

int MagnificationFromCode(int code) { return kMagnifications[IndexOrNone(kMagnifications, code)]; }

void SetDocOpenAction(PDDoc document, int magnification, int page_number) {
  const int count = host::PDDocGetNumPages(document);
  if (page_number < 1 || page_number > count) page_number = 1;
  if (count == 0 || (page_number == 1 && magnification == 0)) return;

  const char* fit_type = kFitTypes[IndexOrNone(kFitTypes, magnification)];
  const ASFixed zoom = fit_type ? 0 : host::ASFloatToFixed(magnification / 100.0);
  const HostPage page(host::PDDocAcquirePage(document, page_number - 1));
  const PDViewDestination destination =
      host::PDViewDestCreate(page.get(), host::ASAtomFromString(fit_type ? fit_type : "XYZ"),
                             host::PDPageGetCropBox(page.get()), zoom);
  host::PDDocSetOpenAction(document, host::PDActionNewFromDest(document, destination));
}

void SetDocPageLayout(PDDoc document, int layout) {
  const CosDocument cos(document);
  cos.Root().Remove("PageLayout");
  if (const char* name = kLayouts[IndexOrNone(kLayouts, layout)]) {
    cos.Root().Put("PageLayout", cos.NewName(name));
  }
}

void SetDocViewerPreferences(PDDoc document, const OpenOptions& options) {
  const CosDocument cos(document);
  const CosObject preferences = cos.NewDict({
      {"HideToolbar", cos.NewBoolean(options.bHideToolbar)},
      {"HideMenubar", cos.NewBoolean(options.bHideMenubar)},
      {"HideWindowUI", cos.NewBoolean(options.bHideControl)},
  });
  if (options.bDocumentTitle) preferences.Put("DisplayDocTitle", cos.NewBoolean(true));
  if (options.InitialWindow & kFitWindow) preferences.Put("FitWindow", cos.NewBoolean(true));
  if (options.InitialWindow & kCenterWindow) preferences.Put("CenterWindow", cos.NewBoolean(true));

  const Pane& pane = kPanes[IndexOrNone(kPanes, options.NavigationPane)];
  if (pane.after_full_screen) {
    preferences.Put("NonFullScreenPageMode", cos.NewName(pane.after_full_screen));
  }
  cos.Root().Put("ViewerPreferences", preferences);
  cos.Root().Put("PageMode",
                 cos.NewName(options.InitialWindow & kFullScreen ? "FullScreen" : pane.page_mode));
}

}  // namespace

OpenOptions ReadOpenOptions(const std::u16string& path) {
  const IniFile ini = IniFile::Load(path);
  const auto read = [&](std::u16string_view key) { return ini.GetInt(u"Open Option", key); };
  const int window = read(u"InitialWindow");
  const bool known_window =
      window == kFitWindow || window == kCenterWindow || window == kFullScreen;
  return {
      .NavigationPane = IndexOrNone(kPanes, read(u"NavigationPane")),
      .Magnification = MagnificationFromCode(read(u"Magnification")),
      .Layout = IndexOrNone(kLayouts, read(u"Layout")),
      .InitialWindow = known_window ? window : 0,
      .InitialPage = read(u"InitialPage"),
      .bHideMenubar = read(u"bHideMenubar") == 1,
      .bHideToolbar = read(u"bHideToolbar") == 1,
      .bHideControl = read(u"bHideControl") == 1,
      .bDocumentTitle = read(u"bDocumentTitle") == 1,
  };
}

bool ApplyOpenOptions(PDDoc document, const OpenOptions& options) {
  if (!document) return Fail(OPENOPT_E_INVALID_ARG);
  // The steps do not depend on one another.
  IgnoreHostError([&] { SetDocOpenAction(document, options.Magnification, options.InitialPage); });
  IgnoreHostError([&] { SetDocPageLayout(document, options.Layout); });
  IgnoreHostError([&] { SetDocViewerPreferences(document, options); });
  return true;
}

}  // namespace ravelo
