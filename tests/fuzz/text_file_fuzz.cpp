// Fuzz target: string fields, numeric fields and lines read from any file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/text_reader.h"

namespace {

const std::string& fuzz_file() {
  static const std::string name =
      (std::filesystem::temp_directory_path() / ("text_file_fuzz." + std::to_string(getpid()))).string();
  return name;
}

void write_input(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(fuzz_file().c_str(), "wb");
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

/// Reads the file to its end one way; every read must make progress or reach the end.
template <typename Read>
void read_to_end(Read read, std::size_t size) {
  common::TextReader reader(fuzz_file());
  for (std::size_t reads = 0; !reader.at_end(); ++reads) {
    if (reads > size + 1) __builtin_trap();
    read(reader);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  common::ScopedErrorDialog continue_always([](int) { return true; });
  write_input(data, size);
  read_to_end([](common::TextReader& r) { r.read_string_field(); }, size);
  read_to_end([](common::TextReader& r) { r.read_float_field(); }, size);
  read_to_end([](common::TextReader& r) { r.read_int32_field(); }, size);
  read_to_end([](common::TextReader& r) { r.read_line(); }, size);
  // Gone after every input, so no way the run ends leaves the file behind.
  std::remove(fuzz_file().c_str());
  return 0;
}
