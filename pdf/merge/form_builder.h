// The form XObjects of a layered document. Every call may throw a HostError.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pdf/host/cos.h"
#include "pdf/merge/layer_placement.h"

namespace ravelo {

struct DrawnForm {
  CosObject form;
  PageOffset offset;
};

// "FM1" for the form that is drawn first, and so on.
std::string FormName(size_t index);
// The content that draws a form of that name.
std::string DrawingText(const std::string& name, PageOffset offset = {});

class CVelm {
 public:
  explicit CVelm(CosDocument document) : document_(document) {}

  // What lists of streams that pages share were joined into, as stored, by the list.
  using JoinedContents = std::map<ASInt32, std::string>;

  // Shows another document's page with those of its resources, through its crop box and the
  // matrix. Null when the page's content is too long to be joined into one stream.
  CosObject BuildPageForm(PDPage page, const ASFixedMatrix& matrix, CosObject resources,
                          JoinedContents& joins) const;

  // Shows the forms, the first lowest, as a page of that size at that offset.
  CosObject BuildGroupForm(const std::vector<DrawnForm>& forms, PageSize size,
                           PageOffset offset) const;

 private:
  CosObject BuildFormDict(const ASFixedRect& box, const ASFixedMatrix& matrix,
                          CosObject resources) const;
  CosObject NewNumbers(std::initializer_list<ASFixed> values) const;

  CosDocument document_;
};

}  // namespace ravelo
