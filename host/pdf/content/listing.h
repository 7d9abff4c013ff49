#pragma once

#include "host/pdf/content/elements.h"
#include "host/pdf/content/stored_content.h"

namespace ravelo::pdfhost {

// The elements of a stored content, in the order in which they are drawn.
StoredElements ListElements(const std::shared_ptr<StoredContent>& content);

}  // namespace ravelo::pdfhost
