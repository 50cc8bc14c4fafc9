#include "common/text_reader.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "common/errors.h"
#include "common/file_calls.h"
#include "common/file_errors.h"
#include "common/number_text.h"
#include "common/string_field.h"

namespace common {
namespace {

constexpr int kEnd = -1;  // the result of a character read that met the end

}  // namespace

TextReader::TextReader(const std::string& name) {
  const int fd = open_or_report(name, O_RDONLY);
  if (fd < 0) return;
  const int read_failure = read_whole(fd, bytes_);
  ::close(fd);
  content_end_ = readable_content(bytes_).size();
  end_flag_ = content_end_ == 0 && !bytes_.empty();
  open_ = true;
  if (read_failure != 0) raise_error(transfer_error(read_failure));
}

TextReader::~TextReader() = default;

TextReader::TextReader(TextReader&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      content_end_(std::exchange(other.content_end_, 0)),
      pos_(std::exchange(other.pos_, 0)),
      end_flag_(std::exchange(other.end_flag_, false)),
      open_(std::exchange(other.open_, false)) {}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this != &other) {
    bytes_ = std::move(other.bytes_);
    content_end_ = std::exchange(other.content_end_, 0);
    pos_ = std::exchange(other.pos_, 0);
    end_flag_ = std::exchange(other.end_flag_, false);
    open_ = std::exchange(other.open_, false);
  }
  return *this;
}

void TextReader::close() {
  bytes_.clear();
  content_end_ = 0;
  pos_ = 0;
  end_flag_ = false;
  open_ = false;
}

bool TextReader::at_end() const {
  if (!open_) {
    raise_error(kBadFileNameOrNumber);
    return true;  // so that a loop "until the end" over a file that is not open ends
  }
  return pos_ >= bytes_.size() || end_flag_;
}

// One character, or kEnd. A Ctrl-Z is never delivered: the position stays on
// it, so every later read meets it again.
int TextReader::read_char() {
  if (pos_ >= content_end_) {
    end_flag_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(bytes_[pos_++]);
}

// After a CR or an LF: its partner (LF after CR, CR after LF) belongs to the
// same line end. Reading on to the end sets the end flag, so the test is true
// right after the last line end.
void TextReader::finish_line_end(int first) {
  int next = read_char();
  if (next == kEnd) return;
  if (next == (first == '\r' ? '\n' : '\r')) {
    next = read_char();
    if (next == kEnd) return;
  }
  --pos_;
}

// The character that ended a field: a comma is consumed, a CR or LF is
// finished as a line end, at the end nothing follows.
void TextReader::finish_field(int ending) {
  if (ending == '\r' || ending == '\n') finish_line_end(ending);
}

// The first character that is not a blank (a numeric field skips no tabs).
int TextReader::skip_blanks() {
  int c = read_char();
  while (c == ' ') c = read_char();
  return c;
}

bool TextReader::check_open() const {
  if (!open_) raise_error(kBadFileNameOrNumber);
  return open_;
}

std::string TextReader::read_string_field() {
  if (!check_open()) return {};
  ScannedStringField field = scan_string_field(std::string_view(bytes_).substr(pos_, content_end_ - pos_));
  pos_ += field.end;
  const int ending = read_char();  // the comma, CR or LF that ended the field, or the end
  if (!field.found) {
    raise_error(kInputPastEndOfFile);
    return {};
  }
  finish_field(ending);
  return std::move(field.text);
}

// The number of one numeric field, with the move to the next field after it.
ScannedField TextReader::read_numeric_field() {
  if (!check_open()) return {};
  if (skip_blanks() == kEnd) {
    raise_error(kInputPastEndOfFile);
    return {};
  }
  --pos_;
  const ScannedField field = scan_numeric_field(std::string_view(bytes_).substr(pos_, content_end_ - pos_));
  pos_ += field.length;
  int c = read_char();
  while (c != ' ' && c != ',' && c != '\r' && c != '\n' && c != kEnd) c = read_char();
  if (c == ' ') {
    c = skip_blanks();
    if (c != ',' && c != '\r' && c != '\n' && c != kEnd) {
      --pos_;
      return field;
    }
  }
  finish_field(c);
  return field;
}

float TextReader::read_float_field() { return field_to_float(read_numeric_field()); }

std::int32_t TextReader::read_int32_field() { return field_to_int32(read_numeric_field()); }

std::string TextReader::read_line() {
  if (!check_open()) return {};
  int c = read_char();
  if (c == kEnd) {
    raise_error(kInputPastEndOfFile);
    return {};
  }
  std::string line;
  for (; c != '\r' && c != '\n' && c != kEnd; c = read_char()) line += static_cast<char>(c);
  finish_field(c);
  return line;
}

}  // namespace common
