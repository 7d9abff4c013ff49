#include "platform/automation.h"

#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kDefaultValue[] = u"@";
constexpr char16_t kChosenApplicationKey[] =
    u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\%s";

std::u16string FindClassServer(std::u16string_view class_name) {
  return Registry::Read().GetString(FormatText(u"HKCR\\%s\\LocalServer", {class_name}),
                                    kDefaultValue);
}

std::u16string FindVerbCommand(std::u16string_view extension, std::u16string_view verb) {
  const Registry registry = Registry::Read();
  const std::u16string application =
      registry.GetString(FormatText(kChosenApplicationKey, {extension}), u"Application");
  for (const std::u16string& owner : {GetFileType(extension), u"Applications\\" + application}) {
    const std::u16string key = FormatText(u"HKCR\\%s\\shell\\%s\\command", {owner, verb});
    if (auto command = registry.Find(key, kDefaultValue)) return *command;
  }
  return {};
}

HelperCall Call(std::u16string_view program, const Request& request) {
  if (!program.empty()) return HelperCall::Start(program, request);
  SetLastError(kFileNotFound, "no application is registered for it");
  return {};
}

}  // namespace

bool HasAutomationClass(std::u16string_view class_name) {
  return !FindClassServer(class_name).empty();
}

std::optional<Answer> InvokeByName(std::u16string_view class_name, const Request& request,
                                   Duration timeout, int abandon) {
  return Call(FindClassServer(class_name), request).Finish(timeout, abandon);
}

std::u16string GetFileType(std::u16string_view extension) {
  return Registry::Read().GetString(FormatText(u"HKCR\\%s", {extension}), kDefaultValue);
}

bool HasShellVerb(std::u16string_view extension, std::u16string_view verb) {
  return !FindVerbCommand(extension, verb).empty();
}

HelperCall ShellExecute(std::u16string_view verb, std::u16string_view file) {
  return Call(FindVerbCommand(GetExtension(file), verb),
              {WideToUtf8(verb), WideToUtf8(AbsolutePath(file))});
}

}  // namespace ravelo
