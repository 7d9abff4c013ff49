#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo::test {

// Runs a test in an empty current folder of its own, with a RAVELO_HOME of its own beside it and
// without a display.
class Sandbox : public ::testing::Test {
 protected:
  Sandbox();
  ~Sandbox() override;

 private:
  std::filesystem::path earlier_folder_;
  std::filesystem::path root_;
};

// The absolute, wide form of a path.
std::u16string Wide(const std::string& path);

// Writes a file, making its folder when needed.
void Write(const std::string& path, std::string_view bytes);
std::string Read(const std::string& path);
bool Exists(const std::string& path);

// The sorted names in a folder; none when it is missing.
std::vector<std::string> List(const std::string& folder);
// The files in the temporary folder, with those of its draft folder, such as "drafts/Kbt1F3A.pdf".
std::vector<std::string> TemporaryFiles();

}  // namespace ravelo::test
