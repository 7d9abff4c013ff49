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

// A few megabytes of a container may unpack to terabytes, and LibreOffice would take all of it.
// Office documents unpack to a few times their size, and their largest parts to far less than
// LibreOffice can print.
constexpr size_t kMostUnpackedEntry = size_t{1} << 30;
constexpr size_t kMostUnpacked = size_t{2} << 30;
constexpr size_t kMostUnpackedRatio = 200;
// Small containers may unpack to many times their size without costing much.
constexpr size_t kLeastUnpackedBound = size_t{256} << 20;

// What the check may unpack of one container.
class UnpackingBudget {
 public:
  explicit UnpackingBudget(size_t packed)
      : left_(std::clamp(packed * kMostUnpackedRatio, kLeastUnpackedBound, kMostUnpacked)) {}

  void StartEntry() { entry_left_ = kMostUnpackedEntry; }

  // False once the entry, or all entries together, came to more than their share.
  bool Take(size_t bytes) {
    if (bytes > left_ || bytes > entry_left_) return false;
    left_ -= bytes;
    entry_left_ -= bytes;
    return true;
  }

 private:
  size_t left_;
  size_t entry_left_ = kMostUnpackedEntry;
};

bool IsStructuredStorage(std::string_view bytes) {
  return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

GsfInfile* OpenStorage(std::string_view bytes) {
  const Owned<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                   std::ssize(bytes), false));
  return gsf_infile_msole_new(input.get(), nullptr);
}

// Streams may share their sectors, so that together they are larger than the storage.
ContainerState ReadStream(GsfInput* stream, UnpackingBudget& budget) {
  budget.StartEntry();
  while (const gsf_off_t rest = gsf_input_remaining(stream)) {
    const gsf_off_t step = std::min<gsf_off_t>(rest, kReadingStep);
    if (!budget.Take(step)) return ContainerState::kTooLarge;
    if (!gsf_input_read(stream, step, nullptr)) return ContainerState::kDamaged;
  }
  return ContainerState::kWhole;
}

ContainerState CheckStorage(std::string_view bytes) {
  const Owned<GsfInfile> storage(OpenStorage(bytes));
  const int count = storage ? gsf_infile_num_children(storage.get()) : 0;
  UnpackingBudget budget(bytes.size());
  for (int i = 0; i < count; ++i) {
    // The names of the streams that only describe the document begin with a control character.
    const char* name = gsf_infile_name_by_index(storage.get(), i);
    if (!name || g_ascii_iscntrl(name[0])) continue;
    const Owned<GsfInput> stream(gsf_infile_child_by_index(storage.get(), i));
    if (!stream) return ContainerState::kDamaged;
    if (const ContainerState state = ReadStream(stream.get(), budget);
        state != ContainerState::kWhole) {
      return state;
    }
  }
  return count > 0 ? ContainerState::kWhole : ContainerState::kDamaged;
}

// The checksum is tested at the end, and the sizes that the entry states are not trusted.
ContainerState ReadEntry(archive* zip, UnpackingBudget& budget) {
  budget.StartEntry();
  std::vector<char> buffer(kReadingStep);
  while (const la_ssize_t size = archive_read_data(zip, buffer.data(), buffer.size())) {
    if (size < 0) return ContainerState::kDamaged;
    if (!budget.Take(size)) return ContainerState::kTooLarge;
  }
  return ContainerState::kWhole;
}

ContainerState CheckZip(std::string_view bytes) {
  const std::unique_ptr<archive, decltype(&archive_read_free)> zip(archive_read_new(),
                                                                   archive_read_free);
  // This reader insists on the directory at the end.
  archive_read_support_format_zip_seekable(zip.get());
  if (archive_read_open_memory(zip.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    return ContainerState::kDamaged;
  }
  UnpackingBudget budget(bytes.size());
  for (archive_entry* entry = nullptr;;) {
    const int status = archive_read_next_header(zip.get(), &entry);
    if (status == ARCHIVE_EOF) return ContainerState::kWhole;
    // A warning is about a name that the locale cannot show, or the like.
    if (status < ARCHIVE_WARN) return ContainerState::kDamaged;
    if (const ContainerState state = ReadEntry(zip.get(), budget);
        state != ContainerState::kWhole) {
      return state;
    }
  }
}

}  // namespace

ContainerState CheckContainer(std::string_view bytes) {
  if (IsStructuredStorage(bytes)) return CheckStorage(bytes);
  return bytes.starts_with("PK\3\4") ? CheckZip(bytes) : ContainerState::kWhole;
}

bool LacksSummary(std::string_view bytes) {
  if (!IsStructuredStorage(bytes) || CheckStorage(bytes) != ContainerState::kWhole) return false;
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
