#pragma once

#include <glib-object.h>

#include <memory>

namespace ravelo::pellix {

template <auto Release>
struct Releaser {
  template <typename Type>
  void operator()(Type* pointer) const {
    Release(pointer);
  }
};

// Owns what a C library made: a GObject, unless another way to release it is given.
template <typename Type, auto Release = g_object_unref>
using Owned = std::unique_ptr<Type, Releaser<Release>>;

}  // namespace ravelo::pellix
