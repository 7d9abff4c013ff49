#include "companions/print/containers.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <memory>

namespace ravelo::office {
namespace {

template <typename Object>
using Owned = std::unique_ptr<Object, decltype([](Object* object) { g_object_unref(object); })>;

constexpr const char* kSummaryProperties[] = {
    GSF_META_NAME_LAST_SAVED_BY, GSF_META_NAME_EDITING_DURATION, GSF_META_NAME_DATE_CREATED,
    GSF_META_NAME_DATE_MODIFIED, GSF_META_NAME_GENERATOR};

bool IsStructuredStorage(std::string_view bytes) {
  return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

GsfInfile* OpenStorage(std::string_view bytes) {
  const Owned<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                   std::ssize(bytes), false));
  return gsf_infile_msole_new(input.get(), nullptr);
}

bool CanReadStream(GsfInput* stream) {
  constexpr gsf_off_t kStep = 1 << 16;
  while (const gsf_off_t rest = gsf_input_remaining(stream)) {
    if (!gsf_input_read(stream, std::min(rest, kStep), nullptr)) return false;
  }
  return true;
}

}  // namespace

bool IsCutOffStorage(std::string_view bytes) {
  if (!IsStructuredStorage(bytes)) return false;
  const Owned<GsfInfile> storage(OpenStorage(bytes));
  const int count = storage ? gsf_infile_num_children(storage.get()) : 0;
  for (int i = 0; i < count; ++i) {
    // The names of the streams that only describe the document begin with a control character.
    const char* name = gsf_infile_name_by_index(storage.get(), i);
    if (!name || g_ascii_iscntrl(name[0])) continue;
    const Owned<GsfInput> stream(gsf_infile_child_by_index(storage.get(), i));
    if (!stream || !CanReadStream(stream.get())) return true;
  }
  return count <= 0;
}

bool LacksSummary(std::string_view bytes) {
  if (!IsStructuredStorage(bytes) || IsCutOffStorage(bytes)) return false;
  const Owned<GsfInfile> storage(OpenStorage(bytes));
  // That is a newer format, for which the storage is only the wrapping of its encryption.
  if (Owned<GsfInput>(gsf_infile_child_by_name(storage.get(), "EncryptedPackage"))) return false;
  const Owned<GsfInput> stream(gsf_infile_child_by_name(storage.get(), "\005SummaryInformation"));
  if (!stream) return true;

  const Owned<GsfDocMetaData> summary(gsf_doc_meta_data_new());
  if (GError* error = gsf_doc_meta_data_read_from_msole(summary.get(), stream.get())) {
    g_error_free(error);
    return false;
  }
  return std::ranges::none_of(kSummaryProperties, [&](const char* name) {
    return gsf_doc_meta_data_lookup(summary.get(), name) != nullptr;
  });
}

}  // namespace ravelo::office
