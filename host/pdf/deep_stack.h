#pragma once

#include <cstddef>
#include <functional>

namespace ravelo::pdfhost {

// qpdf follows references by recursion when it linearizes, and a chain of them (a long list of
// bookmarks is one) can be as long as the document has objects. This runs the work on a stack that
// is deep enough for that, and passes on what it throws.
void RunWithStackFor(size_t object_count, const std::function<void()>& work);

}  // namespace ravelo::pdfhost
