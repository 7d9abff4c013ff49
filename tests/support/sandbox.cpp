#include "tests/support/sandbox.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::test {

namespace fs = std::filesystem;

Sandbox::Sandbox() : earlier_folder_(fs::current_path()) {
  std::string root = fs::temp_directory_path() / "ravelo-test-XXXXXX";
  if (!mkdtemp(root.data())) std::abort();
  root_ = root;
  fs::create_directory(root_ / "work");
  fs::current_path(root_ / "work");
  setenv("RAVELO_HOME", (root_ / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);  // Qt keeps a file there.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  fs::current_path(earlier_folder_, ignored);
  fs::remove_all(root_, ignored);
}

std::u16string Wide(const std::string& path) { return AbsolutePath(Utf8ToWide(path)); }

void Write(const std::string& path, std::string_view bytes) {
  ASSERT_TRUE(CreateFolders(GetFolder(Wide(path))) && WriteFile(Wide(path), bytes)) << path;
}

std::string Read(const std::string& path) {
  const auto bytes = ReadFile(Wide(path));
  EXPECT_TRUE(bytes) << "cannot read " << path;
  return bytes.value_or("");
}

bool Exists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder, missing)) {
    names.push_back(entry.path().filename());
  }
  std::ranges::sort(names);
  return names;
}

std::vector<std::string> TemporaryFiles() {
  const std::string drafts = "drafts";
  std::vector<std::string> names = List(WideToUtf8(TempFolder()));
  std::erase(names, drafts);
  for (const std::string& draft : List(WideToUtf8(TempFolder()) + drafts)) {
    names.push_back(drafts + '/' + draft);
  }
  return names;
}

}  // namespace ravelo::test
