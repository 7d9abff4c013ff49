#include "pdf/image/page_writer.h"

#include <fmt/format.h>

#include <utility>

#include "pdf/image/page_size.h"

namespace ravelo {
namespace {

constexpr uint32_t kFirstVersionWithUserUnit = 0x10006;

// Takes an image to a page of one unit by one.
struct Placement {
  int a, b, c, d, e, f;

  bool turns() const { return a == 0; }
};

// By orientation.
constexpr Placement kPlacements[] = {
    {1, 0, 0, 1, 0, 0},   {-1, 0, 0, 1, 1, 0}, {-1, 0, 0, -1, 1, 1}, {1, 0, 0, -1, 0, 1},
    {0, -1, -1, 0, 1, 1}, {0, -1, 1, 0, 0, 1}, {0, 1, 1, 0, 0, 0},   {0, 1, -1, 0, 1, 0},
};

std::string DrawImage(const Placement& at, int width, int height) {
  return fmt::format("q\n{} {} {} {} {} {} cm\n /Image0 Do\nQ", at.a * width, at.b * height,
                     at.c * width, at.d * height, at.e * width, at.f * height);
}

}  // namespace

void AddImagePage(PDDoc document, CosObject image, const ImagePage& page, uint32_t pdf_version,
                  SharedStreams& shared) {
  const Placement& placement = kPlacements[static_cast<int>(page.orientation) - 1];
  auto [width, height, user_unit] = ComputeImagePageSize(page.width, page.height, page.resolution);
  if (placement.turns()) std::swap(width, height);

  const ASFixedRect media_box{.left = 0,
                              .top = host::ASFloatToFixed(height),
                              .right = host::ASFloatToFixed(width),
                              .bottom = 0};
  const HostPage added(
      host::PDDocCreatePage(document, host::PDDocGetNumPages(document) - 1, media_box));
  host::PDPageAddCosResource(added.get(), "XObject", "Image0", image);

  const CosDocument objects(document);
  if (user_unit > 1 && pdf_version >= kFirstVersionWithUserUnit) {
    CosObject(host::PDPageGetCosObj(added.get())).Put("UserUnit", objects.NewInteger(user_unit));
  }
  host::PDPageAddCosContents(added.get(), shared.FlateStream(DrawImage(placement, width, height)));
}

}  // namespace ravelo
