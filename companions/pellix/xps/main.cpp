// pellix-xps SOURCE: draws every page of every document in an XPS or OpenXPS file into a PDF.
#include <cairo-pdf.h>
#include <fmt/core.h>
#include <libgxps/gxps.h>

#include <stdexcept>

#include "companions/pellix/common/glib_owner.h"
#include "companions/pellix/common/helper.h"
#include "companions/pellix/xps/package.h"

namespace ravelo::pellix {
namespace {

constexpr double kPointsPerUnit = 72.0 / 96;

// Makes a call of libgxps, whose last argument is for its error, and throws when it fails.
template <typename Call, typename... Arguments>
auto Checked(Call call, Arguments... arguments) {
  GError* error = nullptr;
  const auto result = call(arguments..., &error);
  const Owned<GError, g_error_free> owner(error);
  if (!result || error) {
    throw std::runtime_error(
        fmt::format("not a readable XPS file ({})", error ? error->message : "a part is missing"));
  }
  return result;
}

void DrawPage(GXPSPage* page, cairo_surface_t* surface) {
  double width = 0;
  double height = 0;
  gxps_page_get_size(page, &width, &height);
  cairo_pdf_surface_set_size(surface, width * kPointsPerUnit, height * kPointsPerUnit);
  const Owned<cairo_t, cairo_destroy> canvas(cairo_create(surface));
  cairo_scale(canvas.get(), kPointsPerUnit, kPointsPerUnit);
  Checked(gxps_page_render, page, canvas.get());
  cairo_show_page(canvas.get());
}

void ConvertXps(const std::string& source) {
  const Owned<GFile> file(g_file_new_for_path(CheckedPackage(source).c_str()));
  const Owned<GXPSFile> xps(Checked(gxps_file_new, file.get()));
  const Owned<cairo_surface_t, cairo_surface_destroy> surface(
      cairo_pdf_surface_create(kResultName, 1, 1));
  int pages = 0;
  for (guint i = 0; i < gxps_file_get_n_documents(xps.get()); ++i) {
    const Owned<GXPSDocument> document(Checked(gxps_file_get_document, xps.get(), i));
    for (guint j = 0; j < gxps_document_get_n_pages(document.get()); ++j) {
      ReportProgress(fmt::format("Drawing page {}", ++pages));
      const Owned<GXPSPage> page(Checked(gxps_document_get_page, document.get(), j));
      DrawPage(page.get(), surface.get());
    }
  }
  if (pages == 0) throw std::runtime_error("the XPS file has no pages");
  cairo_surface_finish(surface.get());
  if (const cairo_status_t status = cairo_surface_status(surface.get())) {
    throw std::runtime_error(cairo_status_to_string(status));
  }
}

}  // namespace
}  // namespace ravelo::pellix

int main(int argc, char** argv) {
  using namespace ravelo::pellix;
  return HelperMain(argc, argv, 1,
                    [](const std::vector<std::string>& arguments) { ConvertXps(arguments[0]); });
}
