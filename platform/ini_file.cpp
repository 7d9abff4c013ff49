#include "platform/ini_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {
namespace {

using Text = IniFile::Text;

constexpr std::string_view kUtf16Mark = "\xFF\xFE";

static_assert(std::endian::native == std::endian::little, "UTF-16LE is copied as it stands");

bool IsContent(Text line) {
  const Text text = Trim(line);
  return !text.empty() && text.front() != u';';
}

bool HasKey(Text line, Text key) {
  const size_t equals = line.find(u'=');
  return equals != line.npos && EqualsIgnoreCase(Trim(line.substr(0, equals)), key);
}

bool IsQuoted(Text value) {
  return value.size() >= 2 && value.front() == value.back() &&
         (value.front() == u'"' || value.front() == u'\'');
}

bool HasLineBreak(Text text) { return text.find_first_of(u"\r\n") != text.npos; }

}  // namespace

IniFile IniFile::Load(Text path) {
  const LastErrorKeeper keeper;
  const auto bytes = ReadFile(path, kLargestFile);
  return bytes ? Parse(*bytes) : IniFile();
}

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile ini;
  std::u16string text;
  if (bytes.starts_with(kUtf16Mark)) {
    text.resize(bytes.size() / 2 - 1);
    std::memcpy(text.data(), bytes.data() + kUtf16Mark.size(), 2 * text.size());
  } else if (bytes.starts_with(kUtf8Mark)) {
    ini.encoding_ = Encoding::kUtf8WithMark;
    text = Utf8ToWide(bytes.substr(kUtf8Mark.size()));
  } else if (!bytes.empty()) {
    ini.encoding_ = Encoding::kUtf8;
    text = Utf8ToWide(bytes);
  }
  if (text.find(u'\n') != text.npos && text.find(u'\r') == text.npos) ini.line_end_ = u"\n";
  const bool has_half_unit = ini.encoding_ == Encoding::kUtf16 && bytes.size() % 2 != 0;
  ini.ends_with_line_break_ = !has_half_unit && (text.empty() || text.ends_with(u'\n'));
  const bool cut = !text.empty() && !text.ends_with(u'\n');

  for (Text rest = text; !rest.empty();) {
    Text line = rest.substr(0, rest.find(u'\n'));
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    if (line.ends_with(u'\r')) line.remove_suffix(1);

    if (const Text content = Trim(line); content.starts_with(u'[')) {
      const Text name = Trim(content.substr(1, content.find(u']') - 1));
      ini.index_.try_emplace(ToLower(name), ini.sections_.size());
      ini.sections_.push_back({std::u16string(line), std::u16string(name), {}});
    } else {
      ini.sections_.back().lines.emplace_back(line);
    }
  }
  ini.sections_.back().cut = cut;
  return ini;
}

const IniFile::Section* IniFile::FindSection(Text name) const {
  const auto found = index_.find(ToLower(name));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

IniFile::Section* IniFile::FindSection(Text name) {
  auto* found = const_cast<Section*>(std::as_const(*this).FindSection(name));
  if (found) found->cut = false;
  return found;
}

IniFile::Section& IniFile::FindOrAddSection(Text name) {
  if (Section* section = FindSection(name)) return *section;
  index_.try_emplace(ToLower(name), sections_.size());
  sections_.push_back({u'[' + std::u16string(name) + u']', std::u16string(name), {}});
  return sections_.back();
}

std::optional<std::u16string> IniFile::Find(Text section, Text key) const {
  const Section* found = FindSection(section);
  if (!found) return std::nullopt;
  for (const Text line : found->lines) {
    if (!HasKey(line, key)) continue;
    const Text value = Trim(line.substr(line.find(u'=') + 1));
    return std::u16string(IsQuoted(value) ? value.substr(1, value.size() - 2) : value);
  }
  return std::nullopt;
}

std::u16string IniFile::GetString(Text section, Text key, Text fallback) const {
  return Find(section, key).value_or(std::u16string(fallback));
}

int IniFile::GetInt(Text section, Text key, int fallback) const {
  const std::u16string value = GetString(section, key);
  return value.empty() ? fallback : ParseInt(value);
}

bool IniFile::GetBool(Text section, Text key, bool fallback) const {
  return GetInt(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::HasSection(Text section) const { return FindSection(section) != nullptr; }

IniFile::Text IniFile::LastSectionName() const { return sections_.back().name; }

std::vector<std::u16string> IniFile::SectionLines(Text section) const {
  std::vector<std::u16string> lines;
  if (const Section* found = FindSection(section)) {
    std::ranges::copy_if(found->lines, std::back_inserter(lines), IsContent);
  }
  return lines;
}

void IniFile::SetString(Text section, Text key, Text value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
    storable_ = false;
    return;
  }
  const Text quote = IsQuoted(value) || Trim(value) != value ? u"\"" : u"";
  std::u16string line = std::u16string(key).append(u"=").append(quote).append(value).append(quote);

  auto& lines = FindOrAddSection(section).lines;
  const auto old = std::ranges::find_if(lines, [&](Text each) { return HasKey(each, key); });
  if (old != lines.end()) {
    *old = std::move(line);
  } else {
    AddLine(section, line);
  }
}

void IniFile::SetInt(Text section, Text key, int value) {
  SetString(section, key, IntToWString(value));
}

void IniFile::SetBool(Text section, Text key, bool value) { SetInt(section, key, value ? 1 : 0); }

void IniFile::AddLine(Text section, Text line) {
  if (HasLineBreak(section) || HasLineBreak(line)) storable_ = false;
  auto& lines = FindOrAddSection(section).lines;
  // Blank lines and comments at the end belong to the next section.
  lines.emplace(std::find_if(lines.rbegin(), lines.rend(), IsContent).base(), line);
}

void IniFile::ReplaceLine(Text section, Text line, Text replacement) {
  if (HasLineBreak(replacement)) storable_ = false;
  if (Section* found = FindSection(section)) {
    const auto old = std::ranges::find(found->lines, line);
    if (old != found->lines.end()) *old = replacement;
  }
}

void IniFile::RemoveLine(Text section, Text line) {
  if (Section* found = FindSection(section)) {
    const auto old = std::ranges::find(found->lines, line);
    if (old != found->lines.end()) found->lines.erase(old);
  }
}

void IniFile::CopySection(Text section, const IniFile& source, Text source_section) {
  const Section* from = source.FindSection(source_section);
  if (!from) return;
  Section& to = FindOrAddSection(section);
  to.lines = from->lines;
  to.cut = from->cut;
  if (!source.storable_) storable_ = false;
}

void IniFile::MoveSectionToEnd(Text section) {
  const auto found = index_.find(ToLower(section));
  if (found == index_.end()) return;
  std::rotate(sections_.begin() + static_cast<std::ptrdiff_t>(found->second),
              sections_.begin() + static_cast<std::ptrdiff_t>(found->second) + 1, sections_.end());
  Reindex();
}

void IniFile::Reindex() {
  index_.clear();
  for (size_t at = 1; at < sections_.size(); ++at)
    index_.try_emplace(ToLower(sections_[at].name), at);
}

std::string IniFile::Bytes() const {
  std::u16string text;
  for (const Section& section : sections_) {
    if (!section.heading.empty()) text.append(section.heading).append(line_end_);
    for (const Text line : section.lines) text.append(line).append(line_end_);
  }
  if (sections_.back().cut) text.resize(text.size() - line_end_.size());

  std::string bytes;
  if (encoding_ == Encoding::kUtf16) {
    bytes.append(kUtf16Mark).append(reinterpret_cast<const char*>(text.data()), 2 * text.size());
  } else {
    bytes.append(encoding_ == Encoding::kUtf8WithMark ? kUtf8Mark : "").append(WideToUtf8(text));
  }
  return bytes;
}

bool IniFile::Save(Text path, FileAccess access) const {
  if (!storable_) return Fail(kInvalidParameter, "a setting cannot hold a line break");
  return WriteFile(path, Bytes(), access);
}

}  // namespace ravelo
