#include "companions/print/containers.h"

#include <archive.h>
#include <gsf/gsf.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ravelo::office {
namespace {

template <typename Object>
using Owned = std::unique_ptr<Object, decltype([](Object* object) { g_object_unref(object); })>;

constexpr const char* kSummaryProperties[] = {
    GSF_META_NAME_LAST_SAVED_BY, GSF_META_NAME_EDITING_DURATION, GSF_META_NAME_DATE_CREATED,
    GSF_META_NAME_DATE_MODIFIED, GSF_META_NAME_GENERATOR};

constexpr int kReadingStep = 1 << 16;

bool IsStructuredStorage(std::string_view bytes) {
  return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

GsfInfile* OpenStorage(std::string_view bytes) {
  const Owned<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                   std::ssize(bytes), false));
  return gsf_infile_msole_new(input.get(), nullptr);
}

bool CanReadStream(GsfInput* stream) {
  while (const gsf_off_t rest = gsf_input_remaining(stream)) {
    if (!gsf_input_read(stream, std::min<gsf_off_t>(rest, kReadingStep), nullptr)) return false;
  }
  return true;
}

bool IsCutOffStorage(std::string_view bytes) {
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

// The checksum is tested at the end.
bool CanReadEntry(archive* zip) {
  std::vector<char> buffer(kReadingStep);
  while (const la_ssize_t size = archive_read_data(zip, buffer.data(), buffer.size())) {
    if (size < 0) return false;
  }
  return true;
}

bool IsDamagedZip(std::string_view bytes) {
  const std::unique_ptr<archive, decltype(&archive_read_free)> zip(archive_read_new(),
                                                                   archive_read_free);
  // This reader insists on the directory at the end.
  archive_read_support_format_zip_seekable(zip.get());
  if (archive_read_open_memory(zip.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) return true;
  for (archive_entry* entry = nullptr;;) {
    const int status = archive_read_next_header(zip.get(), &entry);
    if (status == ARCHIVE_EOF) return false;
    // A warning is about a name that the locale cannot show, or the like.
    if (status < ARCHIVE_WARN || !CanReadEntry(zip.get())) return true;
  }
}

}  // namespace

bool IsDamagedContainer(std::string_view bytes) {
  if (IsStructuredStorage(bytes)) return IsCutOffStorage(bytes);
  return bytes.starts_with("PK\3\4") && IsDamagedZip(bytes);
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
