// The error numbers that the file layer reports for the system's failures.
//
// Error contract of the file layer (common/text_reader.h, text_writer.h,
// binary_file.h): a failed open, read or write calls common::raise_error()
// with its number (53, 62, 70, 75, 76 ...) and the operation then gives its
// usual result: the empty text, 0, a run of zero bytes. A file object whose
// open failed is closed: every later operation on it does nothing and
// reports 52 "Bad file name or number", as a program addressing a file
// number that is not open would see.
#pragma once

#include <string>

namespace common {

/// True for an errno that means the system refused the access.
bool is_refusal(int error);
/// The error number for a failed open of `name` with errno `error`.
int open_error(const std::string& name, int error);
/// The error number for a failed read or write with errno `error`.
int transfer_error(int error);

}  // namespace common
