// pellix-gray SOURCE: makes a PDF gray by changing its colours where they stand. Text, fonts,
// annotations, forms, layers, tags and attachments are never rebuilt, so none of them can be lost.
#include <map>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "companions/pellix/common/helper.h"
#include "companions/pellix/gray/functions.h"
#include "companions/pellix/gray/images.h"
#include "companions/pellix/gray/operators.h"
#include "companions/pellix/pdf/content.h"
#include "companions/pellix/pdf/document.h"

namespace ravelo::pellix {
namespace {

// Gathers an object and those written inside it, as far as they have entries.
void Gather(Object object, std::vector<Object>& holders) {
  if (object.isStream() || object.isDictionary()) holders.push_back(object);
  if (object.isStream()) object = object.getDict();
  const auto descend = [&](const Object& child) {
    if (!child.isIndirect()) Gather(child, holders);
  };
  if (object.isArray()) {
    for (const Object& item : object.aitems()) descend(item);
  } else if (object.isDictionary()) {
    for (const auto& [key, value] : object.ditems()) descend(value);
  }
}

// An array that is a colour in the device space of as many components.
void MakeColorGray(Object entries, const char* key) {
  const std::vector<double> color = NumbersOf(Get(entries, key));
  if (const ColorModel* model = ModelOfCount(color.size())) {
    entries.replaceKey(key, NewNumbers({model->to_gray(color.data())}));
  }
}

// A graphics state's transfer functions for red, green and blue would tint a gray again.
void KeepGrayTransfer(Object entries, const char* key) {
  constexpr int kGrayFunction = 3;
  if (Object gray = At(Get(entries, key), kGrayFunction); !gray.isNull()) {
    entries.replaceKey(key, gray);
  }
}

class DocumentConverter {
 public:
  explicit DocumentConverter(QPDF& pdf) : pdf_(pdf), spaces_(pdf) {}

  void Convert() {
    std::vector<Object> holders;
    for (const Object& object : pdf_.getAllObjects()) Gather(object, holders);
    // Content is read against the original colour spaces, so it goes first.
    for (const Object& page : pdf_.getAllPages()) ConvertPage(page);
    for (const Object& holder : holders) {
      if (Object(holder).isStream()) Lend(Get(holder, "/Resources"));
    }
    for (const Object& holder : holders) ConvertContentOf(holder);
    for (const Object& holder : holders) ConvertColorsOf(holder);
  }

 private:
  void ConvertPage(Object page) {
    ReportProgress("Making a page gray");
    const Object resources = QPDFPageObjectHelper(page).getAttribute("/Resources", false);
    Lend(resources);
    if (const std::optional<std::string> gray = GrayContentOf(page, resources, spaces_)) {
      Object content = pdf_.newStream();
      SetCompressedData(content, *gray);
      page.replaceKey("/Contents", content);
    }
  }

  // A form or a font without resources of its own uses those that name it.
  void Lend(const Object& resources) {
    for (const char* kind : {"/XObject", "/Font"}) {
      Object named = Get(resources, kind);
      if (!named.isDictionary()) continue;
      for (const auto& [name, borrower] : named.getDictAsMap()) {
        if (borrower.isIndirect()) lent_.try_emplace(borrower.getObjGen(), resources);
      }
    }
  }

  Object ResourcesOf(const Object& holder) const {
    Object own = Get(holder, "/Resources");
    const auto lent = lent_.find(holder.getObjGen());
    return own.isNull() && lent != lent_.end() ? lent->second : own;
  }

  void ConvertStream(const Object& stream, const Object& resources) {
    if (!CanDecode(stream)) return;
    try {
      if (const std::optional<std::string> gray = GrayContentOf(stream, resources, spaces_)) {
        SetCompressedData(stream, *gray);
      }
    } catch (const DamagedContent&) {
      // Like a damaged picture, a damaged form is left as it is.
    }
  }

  void ConvertContentOf(Object holder) {
    // Forms, the appearances of annotations and tiling patterns all have a box.
    if (holder.isStream() && Get(holder, "/BBox").isArray() &&
        Get(holder, "/ShadingType").isNull()) {
      ConvertStream(holder, ResourcesOf(holder));
    }
    if (Object glyphs = Get(holder, "/CharProcs"); glyphs.isDictionary()) {
      for (const auto& [name, glyph] : glyphs.ditems()) {
        ConvertStream(glyph, ResourcesOf(holder));
      }
    }
    if (Object style = Get(holder, "/DA"); style.isString() && holder.isDictionary()) {
      holder.replaceKey("/DA", Object::newString(GrayContent(style.getStringValue(),
                                                             Object::newNull(), spaces_)));
    }
  }

  void ConvertColorsOf(Object holder) {
    Object entries = holder.isStream() ? holder.getDict() : holder;
    const std::string kind = NameOf(Get(entries, "/S"));
    if (holder.isStream() && NameOf(Get(entries, "/Subtype")) == "/Image") {
      ReportProgress("Making a picture gray");
      MakeImageGray(holder, spaces_);
    } else if (entries.hasKey("/ShadingType")) {
      ConvertShading(entries);
    } else if (Object named = Get(entries, "/ColorSpace"); named.isDictionary()) {
      ConvertNamedSpaces(named);
    } else if (kind == "/Transparency") {
      entries.replaceKey("/CS", spaces_.Counterpart(Get(entries, "/CS")));
    } else if (kind == "/Luminosity" || kind == "/Alpha") {
      MakeColorGray(entries, "/BC");
    } else if (entries.hasKey("/Rect")) {
      for (const char* key : {"/C", "/IC"}) MakeColorGray(entries, key);
      for (const char* key : {"/BC", "/BG"}) MakeColorGray(Get(entries, "/MK"), key);
    } else {
      for (const char* key : {"/TR", "/TR2"}) KeepGrayTransfer(entries, key);
    }
  }

  void ConvertNamedSpaces(Object named) {
    for (const auto& [name, space] : named.getDictAsMap()) {
      // These say what device colours mean, and must keep their number of components.
      if (name == "/DefaultRGB" || name == "/DefaultCMYK") continue;
      named.replaceKey(name, spaces_.Counterpart(space));
    }
  }

  void ConvertShading(Object shading) {
    const Object space = Get(shading, "/ColorSpace");
    if (const ColorModel* model = ModelOfSpace(space)) {
      Object function = GrayFunction(*model, Get(shading, "/Function"));
      if (function.isNull()) return shading.replaceKey("/ColorSpace", spaces_.ViewOf(*model));
      shading.replaceKey("/Function", function);
      MakeColorGray(shading, "/Background");
    }
    shading.replaceKey("/ColorSpace", spaces_.Counterpart(space));
  }

  QPDF& pdf_;
  GraySpaces spaces_;
  std::map<QPDFObjGen, Object> lent_;
};

}  // namespace
}  // namespace ravelo::pellix

int main(int argc, char** argv) {
  using namespace ravelo::pellix;
  return HelperMain(argc, argv, 1, [](const std::vector<std::string>& arguments) {
    RewritePdf(arguments[0], [](QPDF& pdf) {
      DocumentConverter(pdf).Convert();
      return true;
    });
  });
}
