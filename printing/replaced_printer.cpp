#include "printing/replaced_printer.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/last_error.h"
#include "platform/spooler.h"
#include "platform/text.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

constexpr char16_t kSection[] = u"Replaced";
constexpr char16_t kPrinterKey[] = u"Printer";
// Tells which of several records was written last.
constexpr char16_t kOrderKey[] = u"Order";
constexpr size_t kLargestRecord = 4096;

struct Record {
  std::string path;
  std::u16string printer;
  int order;
  bool abandoned;
};

std::u16string RecordFolder() { return StateFolder() + u"replaced-printers/"; }

// The holder's death frees its lock.
bool IsAbandoned(const std::string& path) {
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  return file && flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

std::vector<Record> ReadRecords() {
  std::vector<Record> records;
  std::error_code error;
  for (fs::directory_iterator entry(WideToUtf8(RecordFolder()), error), end; entry != end;
       entry.increment(error)) {
    // Records are never links.
    if (!fs::is_regular_file(entry->symlink_status(error))) continue;
    const std::string& path = entry->path().native();
    const std::optional<std::string> bytes = ReadOwnFile(Utf8ToWide(path), kLargestRecord);
    const IniFile record = IniFile::Parse(bytes.value_or(""));
    records.push_back({path, record.GetString(kSection, kPrinterKey),
                       record.GetInt(kSection, kOrderKey), IsAbandoned(path)});
  }
  return records;
}

int NextOrder() {
  int newest = 0;
  for (const Record& record : ReadRecords()) newest = std::max(newest, record.order);
  return std::min(newest, INT_MAX - 1) + 1;
}

Descriptor CreateRecord(std::string& path) {
  const std::u16string folder = RecordFolder();
  if (!CreateFolders(folder)) return {};
  path = WideToUtf8(folder) + "printer-XXXXXX";
  Descriptor record(mkostemp(path.data(), O_CLOEXEC));
  if (record && flock(record.get(), LOCK_EX | LOCK_NB) == 0) return record;
  FailWithErrno();
  if (record) unlink(path.c_str());
  return {};
}

// In place, so that the lock stays. A kill in the middle leaves a record that names a printer which
// is still the default, since the switch comes after it: so nothing is lost.
bool Rewrite(int record, std::string_view bytes) {
  if (lseek(record, 0, SEEK_SET) != 0 || !WriteAll(record, bytes)) return FailWithErrno();
  return ftruncate(record, static_cast<off_t>(bytes.size())) == 0 || FailWithErrno();
}

}  // namespace

bool ReplacedPrinter::Keep(std::u16string_view printer) {
  if (printer.empty()) {
    Forget();
    return true;
  }
  IniFile record;
  record.SetString(kSection, kPrinterKey, printer);
  record.SetInt(kSection, kOrderKey, NextOrder());
  if (!record_) record_ = CreateRecord(path_);
  if (record_ && Rewrite(record_.get(), record.Bytes())) {
    printer_ = printer;
    return true;
  }
  Forget();
  return false;
}

void ReplacedPrinter::PutBack() {
  // One that cannot be put back stays kept: for this converter to try again, or the next.
  if (!printer_.empty() && RestoreDefaultPrinterName(printer_)) Forget();
}

void ReplacedPrinter::Forget() {
  if (record_) unlink(path_.c_str());
  record_ = {};
  path_.clear();
  printer_.clear();
}

void PutBackAbandonedPrinter(std::u16string_view driver) {
  const std::vector<Record> records = ReadRecords();
  const auto newest = std::ranges::max_element(records, {}, &Record::order);
  for (auto record = records.begin(); record != records.end(); ++record) {
    if (!record->abandoned) continue;
    // A user who has chosen another printer since keeps it.
    const bool put_back = record == newest && !record->printer.empty() &&
                          EqualsIgnoreCase(GetDefaultPrinterName(), driver);
    if (put_back && !RestoreDefaultPrinterName(record->printer)) continue;
    unlink(record->path.c_str());
  }
}

}  // namespace ravelo
