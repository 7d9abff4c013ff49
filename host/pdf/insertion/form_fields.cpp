// Fields of one name share one value, and fonts of one name one shape, so both are kept apart.
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "host/pdf/insertion/transfer.h"
#include "platform/unique_names.h"

namespace ravelo::pdfhost {
namespace {

// What a form sets for its fields. Each source has its own, so the fields take it over.
constexpr const char* kDefaultsOfFields[] = {"/DA", "/Q"};

struct TakenNames : DocumentPart {
  explicit TakenNames(Document&) {}
  UniqueNames fields;
  UniqueNames fonts;
};

// What one source's names are in the target.
class Renaming {
 public:
  explicit Renaming(UniqueNames& taken) : taken_(taken) {}

  const std::string& Of(const std::string& name) {
    const auto [entry, is_new] = names_.try_emplace(name);
    if (is_new) entry->second = taken_.Take(name);
    return entry->second;
  }
  bool Has(const std::string& name) const { return names_.contains(name); }

 private:
  UniqueNames& taken_;
  std::map<std::string, std::string> names_;
};

// Each once, though pages share a list of annotations or a list names one again.
Objects Widgets(const Objects& pages) {
  Objects widgets;
  Visits lists;
  Visits met;
  for (const Object& page : pages) {
    const Object annotations = Get(page, "/Annots");
    if (!lists.IsFirst(annotations)) continue;
    for (const Object& annotation : Items(annotations)) {
      if (Get(annotation, "/Subtype").isNameAndEquals("/Widget") && met.IsFirst(annotation)) {
        widgets.push_back(annotation);
      }
    }
  }
  return widgets;
}

// The form's own list, then the fields on pages that it forgets, each by its highest ancestor.
Objects RootFields(Objects fields, const Objects& widgets) {
  Objects roots;
  Visits visits;
  fields.insert(fields.end(), widgets.begin(), widgets.end());
  for (Object field : fields) {
    while (field.isDictionary() && visits.IsFirst(field)) {
      Object parent = Get(field, "/Parent");
      if (!parent.isDictionary() && (field.hasKey("/T") || field.hasKey("/Kids"))) {
        roots.push_back(field);
      }
      field = parent;
    }
  }
  return roots;
}

// A field's full name is that of its ancestors and its own, with dots between them. Only the first
// part changes. Anything but a string stays as it is.
Object RenameField(Object name, Renaming& renaming) {
  if (!name.isString()) return name;
  std::string text = name.getUTF8Value();
  const std::string first = text.substr(0, text.find('.'));
  if (renaming.Of(first) == first) return name;
  return Object::newUnicodeString(text.replace(0, first.size(), renaming.Of(first)));
}

void RenameFields(Objects fields, Renaming& renaming) {
  Visits visits;
  for (size_t i = 0; i < fields.size(); ++i) {
    Object field = fields[i];
    if (!visits.IsFirst(field)) continue;
    if (Object name = Get(field, "/T"); name.isString()) {
      field.replaceKey("/T", RenameField(name, renaming));
    } else if (const Object kids = Get(field, "/Kids"); visits.IsFirst(kids)) {
      for (const Object& kid : Items(kids)) fields.push_back(kid);
    }
  }
}

void RenameFieldsInAction(Object action, Renaming& renaming) {
  Object type = Get(action, "/S");
  const bool hides = type.isNameAndEquals("/Hide");
  if (!hides && !type.isNameAndEquals("/ResetForm") && !type.isNameAndEquals("/SubmitForm")) return;
  const std::string key = hides ? "/T" : "/Fields";
  Object value = Get(action, key);
  Objects fields = Items(value);
  for (Object& field : fields) field = RenameField(field, renaming);
  action.replaceKey(key, value.isArray() ? Object::newArray(fields) : RenameField(value, renaming));
}

std::map<std::string, Object> RenamedFonts(const Object& resources, Renaming& renaming) {
  std::map<std::string, Object> renamed;
  if (Object fonts = Get(resources, "/Font"); fonts.isDictionary()) {
    for (const auto& [name, font] : fonts.getDictAsMap()) renamed.emplace(renaming.Of(name), font);
  }
  return renamed;
}

// Some producers repeat the form's resources in each field, and some readers look there first.
void RenameFontsInResources(Object field, Renaming& renaming) {
  Object resources = Get(field, "/DR");
  if (!resources.isDictionary()) return;
  field.replaceKeyAndGetNew("/DR", resources.unsafeShallowCopy())
      .replaceKey("/Font", Object::newDictionary(RenamedFonts(resources, renaming)));
}

// A default appearance is a piece of content, such as "/Helv 12 Tf 0 g".
void RenameFontsInAppearance(Object holder, Renaming& renaming) {
  Object appearance = Get(holder, "/DA");
  if (!appearance.isString()) return;
  const auto input = std::make_shared<BufferInputSource>("appearance", appearance.getUTF8Value());
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  tokenizer.includeIgnorable();
  std::string renamed;
  for (;;) {
    const QPDFTokenizer::Token token = tokenizer.readToken(input, "appearance", true);
    if (token.getType() == QPDFTokenizer::tt_eof) break;
    const bool is_font =
        token.getType() == QPDFTokenizer::tt_name && renaming.Has(token.getValue());
    renamed +=
        is_font ? Object::newName(renaming.Of(token.getValue())).unparse() : token.getRawValue();
  }
  holder.replaceKey("/DA", Object::newString(renamed));
}

// Readers let an appearance without resources use the form's, under the names that they had.
void LendResources(const Object& widget, const Object& resources) {
  Object normal = Get(Get(widget, "/AP"), "/N");
  const auto states =
      normal.isDictionary() ? normal.getDictAsMap() : std::map<std::string, Object>{{"", normal}};
  for (auto [state, stream] : states) {
    if (stream.isStream() && !stream.getDict().hasKey("/Resources")) {
      stream.getDict().replaceKey("/Resources", resources);
    }
  }
}

}  // namespace

void BringFormFields(Transfer& transfer) {
  const Object form = transfer.SourceEntry("/AcroForm");
  const Objects widgets = Widgets(transfer.pages());
  const Objects roots = RootFields(transfer.CopyItems(Get(form, "/Fields")), widgets);
  if (roots.empty()) return;
  const Objects calculation_order = transfer.CopyItems(Get(form, "/CO"));
  Object resources = transfer.Copy(Get(form, "/DR"));
  if (resources.isDictionary() && !resources.isIndirect()) {
    resources = transfer.target().pdf().makeIndirectObject(resources);  // Many may share it.
  }
  for (const Object& widget : widgets) LendResources(widget, resources);
  for (Object root : roots) {
    for (const char* key : kDefaultsOfFields) {
      if (!root.hasKey(key)) root.replaceKey(key, transfer.Copy(Get(form, key)));
    }
  }

  auto& taken = transfer.target().Part<TakenNames>();
  Renaming field_names(taken.fields);
  Renaming font_names(taken.fonts);
  const std::map<std::string, Object> fonts = RenamedFonts(resources, font_names);
  RenameFields(roots, field_names);
  for (const Object& dictionary : transfer.dictionaries()) {
    RenameFieldsInAction(dictionary, field_names);
    RenameFontsInResources(dictionary, font_names);
  }
  for (const Object& holder : transfer.dictionaries()) RenameFontsInAppearance(holder, font_names);

  Object flag = Get(form, "/NeedAppearances");
  const bool needs_appearances = flag.isBool() && flag.getBoolValue();
  transfer.OnCommit([=, catalog = transfer.target_catalog()] {
    Object joined = Subdictionary(catalog, "/AcroForm");
    Append(joined, "/Fields", roots);
    Append(joined, "/CO", calculation_order);
    Object joined_fonts = Subdictionary(Subdictionary(joined, "/DR"), "/Font");
    for (const auto& [name, font] : fonts) joined_fonts.replaceKey(name, font);
    if (needs_appearances) joined.replaceKey("/NeedAppearances", Object::newBool(true));
  });
}

}  // namespace ravelo::pdfhost
