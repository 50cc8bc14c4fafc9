// The string field rule of text files, on characters in memory: the text
// reader reads its string fields by it, and the folder listing uses it to
// keep out the names that would not read back as themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

/// One string field as scanned from the readable characters of a text file.
struct ScannedStringField {
  std::string text;      ///< the field, without its quotes or its trailing blanks and tabs
  bool found = false;    ///< false when only blanks and tabs stood before the end
  std::size_t end = 0;   ///< where the comma, CR or LF that ended it stands; the size at the end
};

/// The readable content of a text file's bytes: everything before the first
/// Ctrl-Z, which hides the rest from every read.
std::string_view readable_content(std::string_view bytes);

/// Scans one string field from `chars`: blanks and tabs before it skipped; a
/// field opening with a double quote runs to the next double quote (commas
/// and line ends inside it belong to it) and the rest up to the next comma
/// or line end is dropped; any other field ends at the first comma, CR or LF
/// and loses its trailing blanks and tabs.
ScannedStringField scan_string_field(std::string_view chars);

/// True when `text`, written as a text item (its bytes, then CR LF) and read
/// back as a string field, gives `text` again: no line end, no Ctrl-Z, no
/// comma, no leading double quote, no blank or tab at either end.
bool reads_back_as_string_field(std::string_view text);

}  // namespace common
