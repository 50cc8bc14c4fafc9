/*
 * Passes each write to a TextWriter through one guard that remembers the first failure; later
 * writes are then skipped and close gives false.
 */
#include "common/checked_text_writer.h"

#include "common/errors.h"
#include "common/open_without_dialog.h"

namespace common {

// When the open gives no writer, failed_, declared after file_, starts true, so guard never
// reaches through the empty optional.
CheckedTextWriter::CheckedTextWriter(const std::string& name) : file_(open_without_dialog<TextWriter>(name)) {}

template <typename Operation>
void CheckedTextWriter::guard(Operation&& operation) {
  if (failed_) return;
  const CaughtErrors refused;
  operation();
  failed_ = refused.any();
}

void CheckedTextWriter::write_text_item(std::string_view text) {
  guard([this, text] { file_->write_text_item(text); });
}

void CheckedTextWriter::write_number_item_line(float value) {
  guard([this, value] { file_->write_number_item_line(value); });
}

void CheckedTextWriter::write_number_item_line(std::int32_t value) {
  guard([this, value] { file_->write_number_item_line(value); });
}

bool CheckedTextWriter::close() {
  if (failed_) {
    const CaughtErrors already_told;
    if (file_) file_->close();  // removes what was written
    return false;
  }
  // Closing can fail too, so failed_ is read only after the guarded call.
  guard([this] { file_->close(); });
  return !failed_;
}

}  // namespace common
