/*
 * Turns pages into form XObjects and writes the short content that draws them. BuildPageForm wraps
 * one page's content, while BuildGroupForm puts several finished forms into one more form. A form
 * is found by its name in a resource dictionary, so the dictionary entry and the text from
 * DrawingText must use FormName with the same index.
 */
#include "pdf/merge/form_builder.h"

#include <fmt/core.h>

namespace ravelo {

namespace {

// Each stream is decoded within a bound, but an array may name one stream any number of times.
constexpr size_t kLongestJoinedContent = 256 << 20;

}  // namespace

std::string FormName(size_t index) { return fmt::format("FM{}", index + 1); }

std::string DrawingText(const std::string& name, PageOffset offset) {
  // Offsets are 16.16 numbers, so 98304 is written as 1.50. The q and Q around it keep the shift
  // from reaching the form that is drawn next.
  return fmt::format("q 1.00 0.00 0.00 1.00 {:.2f} {:.2f} cm /{} Do Q \r\n",
                     offset.x / double{kFixedOne}, offset.y / double{kFixedOne}, name);
}

CosObject CVelm::BuildPageForm(PDPage page, const ASFixedMatrix& matrix, CosObject resources,
                               JoinedContents& joins) const {
  const CosObject attributes =
      BuildFormDict(host::PDPageGetCropBox(page), matrix, document_.Import(resources));
  const CosObject contents = CosObject(host::PDPageGetCosObj(page)).Get("Contents");
  if (contents.IsStream()) {
    // The stream is copied as stored, without decoding, so the entries that tell how to decode it
    // must come along.
    for (const char* key : {"Filter", "DecodeParms"}) {
      attributes.Put(key, document_.Import(contents.Get(key)));
    }
    return document_.NewStream(contents.StreamBytes(kCosStreamStored), attributes);
  }
  // Pages that share one list have it joined once.
  const ASInt32 list = host::CosObjGetID(contents);
  // An ID of 0 marks a direct array, which has no identity to look up. The known bytes are already
  // compressed, so they go into a plain stream and the filter is named by hand.
  if (const auto known = joins.find(list); list != 0 && known != joins.end()) {
    attributes.Put("Filter", document_.NewName("FlateDecode"));
    return document_.NewStream(known->second, attributes);
  }
  std::string joined;
  for (const CosObject part : contents.Items()) {
    if (!part.IsStream()) continue;
    const std::string bytes = part.StreamBytes(kCosStreamDecoded);
    // Checked before the part is appended: an array that names a stream of 100 MiB three times is
    // given up at the third. The caller has to test for the null form.
    if (joined.size() + bytes.size() > kLongestJoinedContent) return {};
    // Without the line break, a part that ends in Q and one that begins with q would read as the
    // unknown operator Qq.
    joined.append(bytes).append("\n");
  }
  const CosObject form = document_.NewFlateStream(joined, attributes);
  if (list != 0) joins.emplace(list, form.StreamBytes(kCosStreamStored));
  return form;
}

CosObject CVelm::BuildGroupForm(const std::vector<DrawnForm>& forms, PageSize size,
                                PageOffset offset) const {
  const CosObject named = document_.NewDict();
  std::string drawing;
  for (size_t i = 0; i < forms.size(); ++i) {
    named.Put(FormName(i).c_str(), forms[i].form);
    drawing += DrawingText(FormName(i), forms[i].offset);
  }
  // The box starts at 0, 0 in the group's own space; the matrix then moves the whole group by the
  // offset.
  return document_.NewFlateStream(drawing,
                                  BuildFormDict({.top = size.height, .right = size.width},
                                                {kFixedOne, 0, 0, kFixedOne, offset.x, offset.y},
                                                document_.NewDict({{"XObject", named}})));
}

// BBox wants left, bottom, right, top, which is not the order of the fields in ASFixedRect.
CosObject CVelm::BuildFormDict(const ASFixedRect& box, const ASFixedMatrix& matrix,
                               CosObject resources) const {
  return document_.NewDict({
      {"Type", document_.NewName("XObject")},
      {"Subtype", document_.NewName("Form")},
      {"FormType", document_.NewInteger(1)},
      {"BBox", NewNumbers({box.left, box.bottom, box.right, box.top})},
      {"Matrix", NewNumbers({matrix.a, matrix.b, matrix.c, matrix.d, matrix.h, matrix.v})},
      {"Resources", resources},
  });
}

CosObject CVelm::NewNumbers(std::initializer_list<ASFixed> values) const {
  const CosObject array = document_.NewArray();
  for (const ASFixed value : values) array.Append(document_.NewFixed(value));
  return array;
}

}  // namespace ravelo
