#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/last_error.h"
#include "ui/destination.h"

namespace ravelo {

// Finds the path for the result of one source, asking the user where the settings do not settle it.
// It may change the settings: the temporary folder always overwrites, and an empty save folder
// becomes the desktop.
class PathChooser {
 public:
  PathChooser(DestSettings& settings, std::u16string_view source, void* owner)
      : settings_(settings), source_(source), owner_(owner) {}

  // A new path is taken by creating an empty file. The answer is empty when the user cancels or the
  // path has more than `longest` characters; the last error then tells the problem, or is 0.
  std::u16string Choose(bool ask, size_t longest);

 private:
  // These give nothing when the user has to be asked.
  using Answer = std::optional<std::u16string>;
  Answer ChooseByMode();
  Answer ChooseTemporary();
  Answer Take(std::u16string path, bool chosen_by_user);
  Answer MakeUniqueName(const std::u16string& path);
  Answer Refuse(uint32_t code, const std::u16string& path);

  enum class Claim { kTaken, kExists, kRefused };
  Claim TryToCreate(const std::u16string& path);

  std::u16string AskUser();
  std::u16string ResultName() const;

  DestSettings& settings_;
  std::u16string_view source_;
  void* owner_;
  bool created_ = false;
  Error problem_;
};

}  // namespace ravelo
