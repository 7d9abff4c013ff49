#pragma once

#include <string>
#include <unordered_map>

namespace ravelo {

// Hands out names, no two of them alike, in constant time however many ask for the same.
class UniqueNames {
 public:
  // The name itself while it is free, and after that "name_2", "name_3" and so on.
  std::string Take(const std::string& name) {
    std::string candidate = name;
    while (!last_numbers_.try_emplace(candidate, 1).second) {
      candidate = name + '_' + std::to_string(++last_numbers_[name]);
    }
    return candidate;
  }

 private:
  std::unordered_map<std::string, int> last_numbers_;
};

}  // namespace ravelo
