#pragma once

#include <qpdf/QPDFMatrix.hh>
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
  // From the image's unit square to the page's default space, in points.
  QPDFMatrix placement;

  double DotsPerInch() const;
};

// What a page draws, forms included and annotations left out.
struct PageSurvey {
  // The page's box in points, and its size.
  Object::Rectangle box;
  double width = 0;
  double height = 0;
  // Whether it is shown turned.
  bool is_turned = false;
  bool has_text = false;
  // Whether anything but `images` can be seen.
  bool has_other_marks = false;
  // Whether anything may change how they show: a clip, a graphics state, a form.
  bool has_effects = false;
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
