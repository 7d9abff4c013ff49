#include "companions/pellix/xps/package.h"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "companions/pellix/common/glib_owner.h"
#include "companions/pellix/common/pictures.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

constexpr size_t kBlockSize = 64 << 10;
constexpr uint64_t kMegabyte = 1 << 20;
// Drawing a page takes about twenty times its markup in memory. Printed pages of the densest
// drawings stay far within this.
constexpr uint64_t kLargestMarkup = 32 * kMegabyte;
// Pictures and fonts.
constexpr uint64_t kLargestPart = 256 * kMegabyte;

// A picture with a colour profile is named as "{ColorConvertedBitmap PICTURE PROFILE}".
constexpr std::string_view kProfiledPicture = "{ColorConvertedBitmap";

std::string StoredName(archive_entry* entry) {
  const char* name = archive_entry_pathname(entry);
  return name ? name : "";
}

// Names are case-blind, and a part may be stored in pieces: "a.fpage/[0].piece" to
// "a.fpage/[9].last.piece".
std::string PartName(archive_entry* entry) {
  std::string name = StoredName(entry);
  if (const size_t piece = name.rfind("/[");
      piece != std::string::npos && (name.ends_with("].piece") || name.ends_with("].last.piece"))) {
    name.erase(piece);
  }
  return WideToUtf8(ToLower(Utf8ToWide(name)));
}

bool IsNamed(const std::string& name, std::initializer_list<std::u16string_view> extensions) {
  return HasExtension(Utf8ToWide(name), extensions);
}

// Whether the package was read to its end. Parts are taken in the order in which they are
// stored, as libgxps takes them.
bool ForEachPart(const std::string& path,
                 const std::function<void(archive*, archive_entry*)>& visit) {
  const Owned<archive, archive_read_free> package(archive_read_new());
  archive_read_support_format_zip_streamable(package.get());
  int status = archive_read_open_filename(package.get(), path.c_str(), kBlockSize);
  for (archive_entry* part = nullptr; status == ARCHIVE_OK || status == ARCHIVE_WARN;) {
    if (part) visit(package.get(), part);
    status = archive_read_next_header(package.get(), &part);
  }
  return status == ARCHIVE_EOF;
}

// libgxps parses as markup whatever the package sends it to, whatever the part's name or declared
// type. So a part is taken for markup by what it holds: text whose first sign, after any byte-order
// mark and blanks, is "<". Until that sign comes, a part may still be markup.
enum class PartKind { kUndecided, kMarkup, kOther };

PartKind KindOf(std::string_view bytes) {
  using namespace std::string_view_literals;
  const size_t first = bytes.find_first_not_of("\xEF\xBB\xBF\xFE\xFF\0 \t\r\n"sv);
  if (first == bytes.npos) return PartKind::kUndecided;
  return bytes[first] == '<' ? PartKind::kMarkup : PartKind::kOther;
}

// Reads parts whole, each within the bound for its kind; the pieces of a part count together, and
// the first piece tells the kind.
class PartReader {
 public:
  std::string Read(archive* package, archive_entry* entry) {
    const std::string name = PartName(entry);
    Part& part = parts_[name];
    if (IsNamed(name, {u".fpage", u".dict"})) part.kind = PartKind::kMarkup;
    // libgxps takes the size that a part declares for the memory to read it into.
    const uint64_t declared =
        part.size + (archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0);
    std::string bytes;
    char block[kBlockSize];
    while (const la_ssize_t read = archive_read_data(package, block, sizeof block)) {
      if (read < 0) throw std::runtime_error("not a readable XPS file (a part is damaged)");
      if (part.kind == PartKind::kUndecided) part.kind = KindOf({block, static_cast<size_t>(read)});
      part.size += read;
      CheckSize(entry, part, declared);
      bytes.append(block, read);
    }
    CheckSize(entry, part, declared);
    return bytes;
  }

  // Of the part that was read last under this name.
  bool IsMarkup(archive_entry* entry) const {
    const auto part = parts_.find(PartName(entry));
    return part != parts_.end() && part->second.kind == PartKind::kMarkup;
  }

 private:
  struct Part {
    PartKind kind = PartKind::kUndecided;
    uint64_t size = 0;
  };

  // Blanks that may yet turn out to be markup count as markup; a part with nothing in it does not.
  static void CheckSize(archive_entry* entry, const Part& part, uint64_t declared) {
    const bool markup =
        part.kind == PartKind::kMarkup || (part.kind == PartKind::kUndecided && part.size > 0);
    const uint64_t bound = markup ? kLargestMarkup : kLargestPart;
    if (std::max(part.size, declared) > bound) {
      throw std::runtime_error(
          fmt::format("the XPS file has a part too large to draw ({}: more than {} MB)",
                      StoredName(entry), bound / kMegabyte));
    }
  }

  std::map<std::string, Part> parts_;
};

void CheckPicture(archive_entry* entry, const std::string& bytes) {
  if (IsNamed(PartName(entry), {u".wdp", u".hdp", u".jxr"})) {
    throw std::runtime_error("the XPS file has a JPEG XR picture, which cannot be drawn");
  }
  const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
  if (header && header->pixels() > kMostPixels) {
    throw std::runtime_error(fmt::format("the XPS file has a picture too large to draw ({}: {})",
                                         StoredName(entry), DescribeSize(*header)));
  }
}

std::string WithoutProfiles(std::string_view markup) {
  std::string plain;
  for (;;) {
    const size_t start = markup.find(kProfiledPicture);
    const size_t end = markup.find('}', start);
    if (end == markup.npos) return plain.append(markup);
    const size_t arguments = start + kProfiledPicture.size();
    std::string picture;
    std::istringstream(std::string(markup.substr(arguments, end - arguments))) >> picture;
    plain.append(markup.substr(0, start)).append(picture);
    markup.remove_prefix(end + 1);
  }
}

// libarchive releases a copy that went wrong (one whose part it refused) only when it is closed.
void CloseAndFree(archive* copy) {
  archive_write_close(copy);
  archive_write_free(copy);
}

void CopyWithoutProfiles(const std::string& source, const char* path) {
  const Owned<archive, CloseAndFree> copy(archive_write_new());
  archive_write_set_format_zip(copy.get());
  if (archive_write_open_filename(copy.get(), path) != ARCHIVE_OK) {
    throw std::runtime_error("the XPS file cannot be copied to the temporary folder");
  }
  bool sound = true;
  PartReader reader;
  const bool whole = ForEachPart(source, [&](archive* package, archive_entry* part) {
    std::string bytes = reader.Read(package, part);
    if (reader.IsMarkup(part)) bytes = WithoutProfiles(bytes);
    archive_entry_set_size(part, std::ssize(bytes));
    sound = sound && archive_write_header(copy.get(), part) >= ARCHIVE_WARN &&
            archive_write_data(copy.get(), bytes.data(), bytes.size()) == std::ssize(bytes);
  });
  // A part that the copy cannot hold (one without a name, say) is one that no reader can find.
  if (!whole || !sound) throw std::runtime_error("not a readable XPS file (a part is damaged)");
  if (archive_write_close(copy.get()) != ARCHIVE_OK) {
    throw std::runtime_error("the XPS file cannot be copied to the temporary folder");
  }
}

}  // namespace

std::string CheckedPackage(const std::string& source) {
  constexpr char kCopy[] = "plain.xps";
  bool has_profiles = false;
  PartReader reader;
  const bool whole = ForEachPart(source, [&](archive* package, archive_entry* part) {
    const std::string bytes = reader.Read(package, part);
    if (reader.IsMarkup(part)) {
      has_profiles = has_profiles || bytes.find(kProfiledPicture) != std::string::npos;
    } else {
      CheckPicture(part, bytes);
    }
  });
  // What is wrong with a damaged package is for libgxps to say.
  if (!whole || !has_profiles) return source;
  CopyWithoutProfiles(source, kCopy);
  return kCopy;
}

}  // namespace ravelo::pellix
