#include "printing/redirection.h"

#include <unistd.h>

#include <cstdio>

#include "environment/driver_key.h"
#include "platform/crash_filter.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "printing/print_job.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

// Only the holder of the write-ini event redirects, so there is one at most.
std::atomic<CPrintJob*> redirected_job;

void DriverExceptionFilter() {
  if (CPrintJob* job = redirected_job) ReleaseDriver(*job);
}

void RestoreAddinFile(const Redirection& redirection) {
  std::rename(redirection.addin_backup.c_str(), redirection.addin_file.c_str());
}

bool PrepareAddinFile(CPrintJob& job) {
  const CDriverConverter& converter = job.converter;
  if (!converter.office_options.IsOn()) return true;
  const std::u16string file = converter.print_setting->GetIniFolder(true) + kWordAddinFile;
  const std::u16string backup = file + u".bak";
  job.redirection.addin_file = WideToUtf8(file);
  job.redirection.addin_backup = WideToUtf8(backup);
  // A backup that is there already is the user's file, left by a run that was killed.
  RestoreAddinFile(job.redirection);

  if (!IsFile(file)) {
    const std::u16string common = converter.print_setting->GetIniFolder(false) + kWordAddinFile;
    if (!IsFile(common)) return true;
    if (!CreateFolders(GetFolder(file)) || !CopyFile(common, file)) return false;
  }
  return CopyFile(file, backup) && WriteWordAddinSettings(converter.office_options, file);
}

// The name can be a fixed one, because the file is gone before the write-ini event is given back.
std::u16string OwnIniFile(CPrintJob& job, const std::u16string& name) {
  std::u16string path = TempFolder() + name;
  job.redirection.own_ini_files.push_back(WideToUtf8(path));
  return path;
}

bool PrepareGeneralIni(CPrintJob& job, const DriverSettingFiles& users_files) {
  const CDriverConverter& converter = job.converter;
  std::u16string& path = job.ini_files.general;
  if (path.empty()) {
    path = OwnIniFile(job, converter.print_setting->GetGeneralIniName());
    if (!WriteGeneralPageSetting(converter.page_setup, path)) return false;
  }
  IniFile ini = IniFile::Load(path);
  const bool is_window = converter.monitor_kind == MonitorKind::kWindow;
  ini.SetString(u"General", is_window ? u"MonitorWnd" : u"MonitorName",
                job.monitor->GetMonitorName());
  CopyAddedPapers(IniFile::Load(users_files.general), ini);
  return ini.Save(path);
}

bool PrepareDestinationIni(CPrintJob& job) {
  if (job.destination.empty()) return true;
  const std::u16string destination = AbsolutePath(job.destination);
  std::u16string& path = job.ini_files.destination;
  if (!path.empty()) return NameDestination(destination, path);
  path = OwnIniFile(job, job.converter.print_setting->GetDestinationIniName());
  return WriteDestinationIni(destination, path);
}

bool RedirectRegistry(CPrintJob& job) {
  const DriverIniFiles& files = job.ini_files;
  const std::pair<const char16_t*, std::u16string_view> paths[] = {
      {u"General", files.general},
      {u"Compression", files.compression},
      {u"FontEmbed", files.font_embed},
      {u"Destination", files.destination},
      {u"Document", {}},
      {u"SecurityControls", {}},
      {u"WatermarkControls", {}}};
  const std::u16string key = job.converter.print_setting->GetDriverKey();
  IniFile values;
  for (const auto& [name, path] : paths) {
    values.SetString(key, name, path.empty() ? u"" : AbsolutePath(path));
  }
  return job.redirection.values.Publish(values);
}

}  // namespace

bool WriteDriverSettings(CPrintJob& job) {
  // Those of an earlier redirection are gone.
  job.redirection.own_ini_files.clear();
  job.redirection.active = true;
  SetLastError(0);
  const std::optional<DriverSettingFiles> users_files = ReadDriverSettingFiles();
  // Without a key there is no driver to tell, and only images can be converted.
  if (!users_files && job.converter.driver_installed && job.driver_unready.code == 0) {
    job.driver_unready = GetLastError() != 0 ? LastError() : Error{DRIVER_E_PRINT_FAILED};
  }
  if (!PrepareAddinFile(job) ||
      !PrepareGeneralIni(job, users_files.value_or(DriverSettingFiles())) ||
      !PrepareDestinationIni(job) || (users_files && !RedirectRegistry(job))) {
    return false;
  }
  // Threads meet here by way of file locks and other processes. The exchanges tell the compiler:
  // the first follows the previous job's restore, the second precedes the monitor thread's.
  redirected_job.exchange(&job);
  SetCrashFilter(DriverExceptionFilter);
  job.redirection.active.exchange(true);
  return true;
}

void RestoreDriverSettings(CPrintJob& job) {
  Redirection& redirection = job.redirection;
  if (redirection.active.exchange(false)) {
    redirection.values.Withdraw();
    for (const std::string& path : redirection.own_ini_files) unlink(path.c_str());
    if (!redirection.addin_backup.empty()) RestoreAddinFile(redirection);
    RemoveCrashFilter();
    redirected_job = nullptr;
  }
  job.write_ini_hold.Release();
}

}  // namespace ravelo
