#include "common/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/errors.h"
#include "common/file_names.h"

namespace common {
namespace {

bool is_folder(const std::string& name) {
  struct stat info {};
  return ::stat(system_name(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder part of a name: "." for a name without one.
std::string folder_of(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

bool is_refusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

int open_error(const std::string& name, int error) {
  if (error == ENOTDIR) return kPathNotFound;
  if (error == ENOENT) return is_folder(folder_of(name)) ? kFileNotFound : kPathNotFound;
  if (is_refusal(error) || error == ETXTBSY) return kPermissionDenied;
  if (error == ENOMEDIUM || error == ENODEV) return kDeviceUnavailable;
  return kFileNotFound;
}

int transfer_error(int error) { return is_refusal(error) ? kPermissionDenied : kPathFileAccessError; }

}  // namespace common
