#include "platform/resources.h"

#include "platform/module.h"

namespace ravelo {

std::string_view FindResource(const Module& module, std::string_view type, int id) {
  for (auto* entry = module.Find<const ResourceEntry>("kResources"); entry && entry->type;
       ++entry) {
    if (entry->type == type && entry->id == id) return {entry->begin, entry->end};
  }
  return {};
}

}  // namespace ravelo
