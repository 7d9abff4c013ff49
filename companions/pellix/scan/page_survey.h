#pragma once

#include <string>
#include <vector>

#include "companions/pellix/pdf/objects.h"

namespace ravelo::pellix {

constexpr double kPointsPerInch = 72;

struct PlacedImage {
  Object image;
  // The dictionary of resources that names it, and that name.
  Object directory;
  std::string name;
  // As drawn, in points.
  double width;
  double height;

  double DotsPerInch() const;
};

// What a page draws, forms included and annotations left out.
struct PageSurvey {
  // The page's size in points.
  double width = 0;
  double height = 0;
  bool has_text = false;
  // Whether anything but `images` can be seen.
  bool has_other_marks = false;
  std::vector<PlacedImage> images;
  // How many states the content leaves saved, and how many more than it saved it restores.
  int open_states = 0;
  int stray_restores = 0;

  // The picture, when the page is nothing else.
  const PlacedImage* Scan() const;
};

// Throws when the content is damaged.
PageSurvey SurveyPage(const Object& page);

}  // namespace ravelo::pellix
