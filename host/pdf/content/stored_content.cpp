/*
 * Decodes the content of a page or form on first use, leaves out what erased operations paint, and
 * closes whatever the rest leaves open. Forms opened at any depth register with the outermost
 * content, which also keeps the layers and the running totals for the limits. Export first
 * rewrites its own operations, then maps layers and edited forms to their replacements, and only
 * then copies the resources that refer to them.
 */
#include "host/pdf/content/stored_content.h"

#include <algorithm>

#include "host/pdf/content/content_writer.h"
#include "host/pdf/content/resources.h"
#include "host/pdf/content/text_cursor.h"
#include "host/pdf/content/used_resources.h"
#include "host/pdf/errors.h"
#include "host/pdf/streams.h"

namespace ravelo::pdfhost {
namespace {

constexpr int kDeepestForm = 32;
// For the outermost content with all of its forms.
constexpr size_t kMostDecodedBytes = 512 << 20;
constexpr size_t kMostElements = 4 << 20;

// What does all that the operation does, but paints nothing; none when it paints nothing anyway.
std::optional<std::string> StandIn(const Operation& operation, double text_adjustment) {
  // The n still ends the path, so a clip requested by a W just before it takes effect.
  if (operation.FillsOrStrokes()) return "\nn\n";
  // Marked content goes too, as it may carry the text of what it holds.
  if (operation.IsOneOf({"Do", "sh", "EI", "BMC", "BDC", "EMC"})) return "\n";
  if (!operation.ShowsText()) return std::nullopt;
  std::string moves = "\n";
  // Operands count from the last: 2 1 (Hi) " sets word spacing 2 and character spacing 1, then
  // starts a new line, so with an adjustment of -900 it becomes 2 Tw 1 Tc T* [-900] TJ.
  if (operation.name == "\"") {
    moves += Operands({operation.Number(3)}) + "Tw " + Operands({operation.Number(2)}) + "Tc ";
  }
  if (operation.IsOneOf({"'", "\""})) moves += "T* ";
  return moves + "[" + Operands({text_adjustment}) + "] TJ\n";
}

}  // namespace

StoredContent::StoredContent(Document& document, const Object& holder, const Object& contents,
                             const Object& resources)
    : document_(document), holder_(holder), contents_(contents), resources_(resources) {}

const std::string& StoredContent::bytes() {
  if (!decoded_) {
    decoded_ = Decode(contents_);
    outermost_->decoded_bytes_ += decoded_->bytes.size();
  }
  // Elements listed from a part, or a drawing made of it, would lose what the page draws last.
  RequireUncut(*decoded_);
  RequireModestContent(outermost_->decoded_bytes_, kMostDecodedBytes);
  return decoded_->bytes;
}

bool StoredContent::HasEditedForms() const {
  // Only the outermost content has entries here, so for an inner form IsEdited tells of its own
  // erasures alone.
  return std::ranges::any_of(opened_, [](const auto& form) { return form.second->IsEdited(); });
}

bool StoredContent::IsEdited() const { return !erased_.empty() || HasEditedForms(); }

std::shared_ptr<StoredContent> StoredContent::Open(const Object& form) {
  // The outermost content has depth 0, so forms open down to depth 32. The lookup by object also
  // stops a form that draws itself.
  if (depth_ >= kDeepestForm || outermost_->opened_.contains(form.getObjGen())) return nullptr;
  const auto inner =
      std::make_shared<StoredContent>(document_, form, form, ResourcesOfForm(form, resources_));
  inner->outermost_ = outermost_;
  inner->depth_ = depth_ + 1;
  return outermost_->opened_[form.getObjGen()] = inner;
}

void StoredContent::NoteElement(const Object& layer) {
  RequireModestContent(++outermost_->elements_, kMostElements);
  if (layer.isIndirect()) outermost_->layers_.emplace(layer.getObjGen(), layer);
}

std::string StoredContent::Unerased() {
  const std::string& content = bytes();
  if (erased_.empty()) return content;
  std::ranges::sort(erased_, {}, &Span::begin);
  auto erased = erased_.begin();
  std::string rest;
  TextCursor text(resources_);
  ForEachOperation(content, [&](const Operation& operation) {
    // The cursor has to follow kept operations too, because they set the text state that later
    // ones start from.
    const double adjustment = text.Follow(operation).adjustment;
    const auto [begin, end] = operation.span;
    while (erased != erased_.end() && erased->end <= begin) ++erased;
    // An operation goes when its first byte lies in a span: with [10, 20), one that starts at 15
    // goes and one at 20 stays.
    const bool is_erased = erased != erased_.end() && erased->begin <= begin;
    const auto stand_in = is_erased ? StandIn(operation, adjustment) : std::nullopt;
    rest += stand_in ? *stand_in : std::string_view(content).substr(begin, end - begin);
  });
  return rest;
}

StoredContent::Drawing StoredContent::Edited() {
  std::string operations = Unerased();
  if (!decoded_->whole && decoded_->bytes.empty()) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (a page's content cannot be read)");
  }
  // This surveys the operations that are left, not the original bytes, so that the offsets fit and
  // names used only by erased operations drop out.
  const Survey survey(operations);
  survey.DropSurplusRestores(operations);
  // Open tokens must end first, or they would swallow the other closers: after "q (ab" comes the
  // parenthesis and then the Q.
  return {operations + survey.token_closers + survey.closers,
          document_.Part<UsedResources>().Select(resources_, survey.names), Get(holder_, "/Group")};
}

// All are mapped before anything is copied, because they may draw each other.
void StoredContent::ReplaceEditedForms(Document& target, ObjectCopier& copier) {
  std::vector<std::pair<Object, Object>> entries_of_new_forms;
  for (const auto& [id, form] : opened_) {
    if (!form->IsEdited()) continue;
    // This lacks the matrix and clip that Export adds, since the new form keeps its own /Matrix
    // and /BBox.
    const Drawing drawing = form->Edited();
    Object entries = form->holder_.getDict().unsafeShallowCopy();
    for (const char* key : {"/Length", "/DL", "/Filter", "/DecodeParms"}) entries.removeKey(key);
    entries.replaceKey("/Resources", drawing.resources);
    const Object stream = NewCompactStream(target, drawing.operations);
    copier.Map(form->holder_, stream);
    entries_of_new_forms.emplace_back(entries, stream);
  }
  for (auto& [entries, stream] : entries_of_new_forms) {
    for (const auto& [key, value] : copier.Copy(entries).getDictAsMap()) {
      stream.getDict().replaceKey(key, value);
    }
  }
}

StoredContent::Drawing StoredContent::Export(Document& target) {
  Drawing drawing = Edited();
  std::string opening = "q\n";
  if (holder_.isStream()) {
    // The matrix precedes the clip because the box is given in the form's own space.
    opening +=
        Operands(MatrixOfForm(holder_)) + "cm " + RectanglePath(BoxOfForm(holder_)) + "W n\n";
  }
  drawing.operations = opening + drawing.operations + "Q\n";
  if (&target == &document_ && !HasEditedForms()) return drawing;

  // Copies that differ from their originals are no use to anyone else.
  const bool alters = HasEditedForms() || !layers_.empty();
  if (alters) document_.ForgetCopies();
  ObjectCopier& copier = document_.CopierTo(target);
  for (const auto& [id, layer] : layers_) {
    // A membership without groups is always visible.
    copier.Map(layer, &target == &document_
                          ? layer
                          : target.pdf().makeIndirectObject("<< /Type /OCMD >>"_qpdf));
  }
  ReplaceEditedForms(target, copier);
  drawing.resources = copier.Copy(drawing.resources);
  drawing.group = copier.Copy(drawing.group);
  if (alters) document_.ForgetCopies();
  return drawing;
}

}  // namespace ravelo::pdfhost
