#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "common/large_pages.h"

namespace {

/// The system's large-page setting, for example "always [madvise] never";
/// empty where it has none.
std::string large_page_setting() {
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string setting;
  std::getline(file, setting);
  return setting;
}

/// The "THPeligible" line of the mapping in /proc/self/smaps that holds `address`.
std::string eligibility_of(const void* address) {
  const auto wanted = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') inside = wanted >= from && wanted < to;
    if (inside && line.rfind("THPeligible:", 0) == 0) return line;
  }
  return "";
}

TEST(LargePages, ReservedRoomKeepsTheContentAndIsOpenToLargePages) {
  // Only where large pages come on advice does the mark show the advice.
  const std::string setting = large_page_setting();
  if (setting.find("[madvise]") == std::string::npos) GTEST_SKIP() << "large pages here: \"" << setting << "\"";
  if (::prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1) GTEST_SKIP() << "large pages are switched off for this process";
  if (eligibility_of(&setting).empty()) GTEST_SKIP() << "this system does not mark mappings eligible";
  std::string bytes = "kept";
  const std::size_t size = 16u << 20;
  common::reserve_in_large_pages(bytes, size);
  EXPECT_GE(bytes.capacity(), size);
  EXPECT_EQ(bytes, "kept");
  const std::string eligibility = eligibility_of(bytes.data() + size / 2);
  EXPECT_NE(eligibility.find('1'), std::string::npos) << eligibility;
}

}  // namespace
