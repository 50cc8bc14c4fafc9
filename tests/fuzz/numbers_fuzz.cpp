// Fuzz target: the text number and the numeric field scanner on any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/errors.h"
#include "common/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Answering true lets raised errors return, so input that overflows does not end the run.
  common::ScopedErrorDialog continue_always([](int) { return true; });
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long double value = common::text_number(text);
  // NaN is unequal to itself and is kept from the formatter.
  if (value == value) common::number_text(static_cast<float>(value));
  const common::ScannedField field = common::scan_numeric_field(text);
  // A field longer than its text would make callers skip past the end.
  if (field.length > size) __builtin_trap();
  common::field_to_float(field);
  common::field_to_int32(field);
  return 0;
}
