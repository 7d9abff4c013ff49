#include "companions/pellix/xps/pictures.h"

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "companions/pellix/common/glib_owner.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

constexpr size_t kBlockSize = 64 << 10;

// A picture with a colour profile is named as "{ColorConvertedBitmap PICTURE PROFILE}".
constexpr std::string_view kProfiledPicture = "{ColorConvertedBitmap";

bool IsNamed(archive_entry* part, std::initializer_list<std::u16string_view> extensions) {
  const char* name = archive_entry_pathname(part);
  return name && HasExtension(Utf8ToWide(name), extensions);
}

bool IsMarkup(archive_entry* part) { return IsNamed(part, {u".fpage", u".dict"}); }

// Whether the package was read to its end.
bool ForEachPart(const std::string& path,
                 const std::function<void(archive*, archive_entry*)>& visit) {
  const Owned<archive, archive_read_free> package(archive_read_new());
  archive_read_support_format_zip(package.get());
  int status = archive_read_open_filename(package.get(), path.c_str(), kBlockSize);
  for (archive_entry* part = nullptr; status == ARCHIVE_OK || status == ARCHIVE_WARN;) {
    if (part) visit(package.get(), part);
    status = archive_read_next_header(package.get(), &part);
  }
  return status == ARCHIVE_EOF;
}

std::string ReadPart(archive* package) {
  std::string bytes;
  char block[kBlockSize];
  while (const la_ssize_t size = archive_read_data(package, block, sizeof block)) {
    if (size < 0) throw std::runtime_error("not a readable XPS file (a part is damaged)");
    bytes.append(block, size);
  }
  return bytes;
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

void CopyWithoutProfiles(const std::string& source, const char* path) {
  const Owned<archive, archive_write_free> copy(archive_write_new());
  archive_write_set_format_zip(copy.get());
  bool sound = archive_write_open_filename(copy.get(), path) == ARCHIVE_OK;
  const bool whole = ForEachPart(source, [&](archive* package, archive_entry* part) {
    std::string bytes = ReadPart(package);
    if (IsMarkup(part)) bytes = WithoutProfiles(bytes);
    archive_entry_set_size(part, std::ssize(bytes));
    sound = sound && archive_write_header(copy.get(), part) >= ARCHIVE_WARN &&
            archive_write_data(copy.get(), bytes.data(), bytes.size()) == std::ssize(bytes);
  });
  if (!whole || !sound || archive_write_close(copy.get()) != ARCHIVE_OK) {
    throw std::runtime_error("the XPS file cannot be copied to the temporary folder");
  }
}

}  // namespace

std::string WithLoadablePictures(const std::string& source) {
  constexpr char kCopy[] = "plain.xps";
  bool has_profiles = false;
  const bool whole = ForEachPart(source, [&](archive* package, archive_entry* part) {
    if (IsNamed(part, {u".wdp", u".hdp", u".jxr"})) {
      throw std::runtime_error("the XPS file has a JPEG XR picture, which cannot be drawn");
    }
    if (IsMarkup(part) && !has_profiles) {
      has_profiles = ReadPart(package).find(kProfiledPicture) != std::string::npos;
    }
  });
  // What is wrong with a damaged package is for libgxps to say.
  if (!whole || !has_profiles) return source;
  CopyWithoutProfiles(source, kCopy);
  return kCopy;
}

}  // namespace ravelo::pellix
