// Files kept inside a module, which cmake/resource_module.cmake builds.
#pragma once

#include <string_view>

namespace ravelo {

class Module;

// A resource module exports "kResources": an array of these that ends with an empty one.
struct ResourceEntry {
  const char* type;
  int id;
  const char* begin;
  const char* end;
};

// The resource's bytes, which live as long as the module; empty when either is missing.
std::string_view FindResource(const Module& module, std::string_view type, int id);

}  // namespace ravelo
