// The system calls under the file layer. Each goes through the fault seam
// (common/file_faults.h), which can fail it as the system would: a refused
// open, a failed read, a write to a full disk, a failed rename. A failed call
// gives -1 with errno set. Every name is the program's (code page 437) and
// reaches the system as system_name(name) (common/file_names.h).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

/// Open flags for reading only, and without waiting for a writer when the name is a pipe.
inline constexpr int kReadOnlyWithoutWaiting = O_RDONLY | O_NONBLOCK | O_NOCTTY;

/// Opens `name` with `flags` (and O_CLOEXEC); a created file gets mode 0666 less the umask.
int open_file(const std::string& name, int flags);
/// One read(2) at the file position.
ssize_t read_some(int fd, char* data, std::size_t length);
/// One pread(2) at `offset`.
ssize_t read_some_at(int fd, char* data, std::size_t length, std::int64_t offset);
/// One pwrite(2) at `offset`.
ssize_t write_some_at(int fd, const char* data, std::size_t length, std::int64_t offset);
/// Takes room on the disk for the bytes from `offset` on, extending the file;
/// what was not written reads as zero bytes.
int reserve_at(int fd, std::int64_t offset, std::int64_t length);
/// Gives the file `from` the name `to`, replacing what stands there.
int rename_file(const std::string& from, const std::string& to);

/// Removes whatever stands at `name` without following it; true when nothing
/// stands there now (a missing name included), false for a folder or a name
/// that may not be removed.
bool clear_name(const std::string& name);
/// Gives the file `from` the second name `to`, which must be free; a
/// symbolic link at `from` is linked itself, never followed.
int link_file(const std::string& from, const std::string& to);
/// True when `name` is the file open as `fd`: not gone, not a link to it,
/// not another file put at the name since.
bool is_file_at(int fd, const std::string& name);
/// Copies the first `length` bytes of the file `from` into the file `to` at
/// the same offsets; false (errno set) when a read or write failed.
bool copy_bytes(int from, int to, std::int64_t length);

/// Why the plain file `system` (the system's name) with the status `info` is
/// write-protected: this user may not write it, or its mode gives no one
/// write permission, the read-only attribute's form, which protects the file
/// from the superuser too. Gives errno, or 0.
int write_protection(const std::string& system, const struct stat& info);

/// Opens `name` with `flags`; reports a failure and gives -1.
int open_or_report(const std::string& name, int flags);
/// Writes every byte of `bytes` at `offset`; reports a refused or short write
/// (the bytes already written stay). Gives the count written.
std::size_t write_at(int fd, std::string_view bytes, std::int64_t offset);
/// Appends the file's bytes to `bytes`; gives errno of a failed read, else 0.
int read_whole(int fd, std::string& bytes);
/// Closes the descriptor when it is open and marks it closed (-1).
void close_fd(int& fd);

}  // namespace common
