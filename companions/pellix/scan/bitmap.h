#pragma once

#include <leptonica/allheaders.h>

#include <memory>
#include <new>

namespace ravelo::pellix {

// Owns a picture that Leptonica made, and passes for it in calls.
class Bitmap {
 public:
  // Given sound arguments, Leptonica returns null only for want of memory.
  explicit Bitmap(PIX* made) : pix_(made) {
    if (!made) throw std::bad_alloc();
  }

  operator PIX*() const { return pix_.get(); }  // NOLINT(google-explicit-constructor)

  int width() const { return pixGetWidth(pix_.get()); }
  int height() const { return pixGetHeight(pix_.get()); }
  l_uint32* Row(int y) const {
    return pixGetData(pix_.get()) + static_cast<ptrdiff_t>(y) * pixGetWpl(pix_.get());
  }

 private:
  struct Destroy {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
  };

  std::unique_ptr<PIX, Destroy> pix_;
};

}  // namespace ravelo::pellix
