/*
 * Opens a file while a CaughtErrors object is alive, and turns a caught error or an unopened file
 * into nullopt.
 */
#include "common/open_without_dialog.h"

#include "common/errors.h"
#include "common/text_reader.h"
#include "common/text_writer.h"

namespace common {

template <typename File>
std::optional<File> open_without_dialog(const std::string& name) {
  // Declared before the file, so refused.any() can cover its constructor.
  const CaughtErrors refused;
  File file(name);
  if (refused.any() || !file.is_open()) return std::nullopt;
  return file;
}

template std::optional<TextReader> open_without_dialog(const std::string& name);
template std::optional<TextWriter> open_without_dialog(const std::string& name);

}  // namespace common
