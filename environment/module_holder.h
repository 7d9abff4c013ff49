#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/module.h"

namespace ravelo {

// Keeps a module from its first use until it is released. A module that failed to load is not tried
// again before a release. Any thread may call; a module stays loaded while someone still uses it.
// `Loaded` is a Module or a ResourceModule.
template <typename Loaded = Module>
class ModuleHolder {
 public:
  constexpr explicit ModuleHolder(std::u16string (*locate)()) : locate_(locate) {}

  Loaded Get() {
    const std::lock_guard lock(mutex_);
    if (!module_) module_ = Loaded::Load(locate_());
    return *module_;
  }

  // Hands over what was held, without loading anything.
  Loaded Release() {
    const std::lock_guard lock(mutex_);
    Loaded released = module_.value_or(Loaded());
    module_.reset();
    return released;
  }

 private:
  std::u16string (*locate_)();
  std::mutex mutex_;
  std::optional<Loaded> module_;
};

}  // namespace ravelo
