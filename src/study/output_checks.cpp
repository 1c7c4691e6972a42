#include "output_checks.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "quoted_text.h"

namespace {

// A chain of links longer than the system follows is the system's error to report (ELOOP).
constexpr int kMaxLinks = 40;

// What makes two paths one file, and whether a second write to it could overwrite the first.
struct TIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Name;         // a file yet to be made: its name in the folder (Device, Inode)
  bool CharDevice = false;  // holds nothing a second writer could overwrite
  bool operator==(const TIdentity& other) const {
    return Device == other.Device && Inode == other.Inode && Name == other.Name;
  }
};

std::string Reason(int error_number) { return std::strerror(error_number != 0 ? error_number : EIO); }

std::string Shown(const std::string& path) { return path.empty() ? "standard output" : Printable(path); }

// "-o out.csv", or the role with the path in the place of its "{}".
std::string Named(const std::string& role, const std::string& path) {
  const size_t place = role.find("{}");
  if (place == std::string::npos) return role + " " + Shown(path);
  return role.substr(0, place) + Shown(path) + role.substr(place + 2);
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The identity of `path` ("" standard output); nullopt with errno set when it has none: a file
// that is not there in a folder that is not there either.
std::optional<TIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (path.empty() ? fstat(STDOUT_FILENO, &info) == 0 : stat(path.c_str(), &info) == 0) {
    return TIdentity{info.st_dev, info.st_ino, "", S_ISCHR(info.st_mode)};
  }
  if (path.empty() || errno != ENOENT) return std::nullopt;
  const std::string target = WriteTarget(path);
  struct stat folder {};
  if (stat(FolderOf(target).c_str(), &folder) != 0) return std::nullopt;
  if (!S_ISDIR(folder.st_mode)) {
    errno = ENOTDIR;
    return std::nullopt;
  }
  return TIdentity{folder.st_dev, folder.st_ino, std::filesystem::path(target).filename().string(), false};
}

// Why `fd` takes no write; "" when it does. A write of no bytes reaches the device's driver,
// which is how /dev/full says it is full; a terminal, /dev/null and a pipe take it and show
// nothing.
std::string RefusesWrites(int fd) {
  errno = 0;
  if (write(fd, "", 0) < 0) return Reason(errno);
  return "";
}

// Why `path` ("" standard output) cannot be written; "" when it can.
std::string Unusable(const std::string& path) {
  struct stat info {};
  if (path.empty()) {
    if (fstat(STDOUT_FILENO, &info) != 0) return Reason(errno);
    return S_ISCHR(info.st_mode) ? RefusesWrites(STDOUT_FILENO) : "";
  }
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return Reason(errno);
    const std::string target = WriteTarget(path);
    if (target.ends_with('/')) return Reason(EISDIR);
    const std::string folder = FolderOf(target);
    struct stat folderInfo {};
    if (stat(folder.c_str(), &folderInfo) != 0) return Reason(errno);
    if (!S_ISDIR(folderInfo.st_mode)) return Reason(ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return Reason(errno);
    return "";
  }
  if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
  if (S_ISREG(info.st_mode)) return access(path.c_str(), W_OK) == 0 ? "" : Reason(errno);
  // A pipe may not have its reader yet: opening it now could wait for one, so it is taken as
  // it is. Every other kind (a device, a socket) is opened and tried.
  if (S_ISFIFO(info.st_mode)) return "";
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  const std::string refused = RefusesWrites(fd);
  close(fd);
  return refused;
}

}  // namespace

void TFileChecks::Input(std::string path, std::string role) {
  FEntries.push_back({std::move(path), std::move(role), true, false});
}

void TFileChecks::Output(std::string path, std::string role) {
  FEntries.push_back({std::move(path), std::move(role), false, true});
}

void TFileChecks::InputOutput(std::string path, std::string role) {
  FEntries.push_back({std::move(path), std::move(role), true, true});
}

std::optional<TFileProblem> TFileChecks::Check() const {
  std::vector<std::optional<TIdentity>> identities;
  identities.reserve(FEntries.size());
  for (const TEntry& entry : FEntries) identities.push_back(IdentityOf(entry.Path));
  for (size_t i = 0; i < FEntries.size(); ++i) {
    const TEntry& out = FEntries[i];
    if (!out.Written) continue;
    if (const std::string why = Unusable(out.Path); !why.empty()) {
      return TFileProblem{TFileProblemKind::Unusable, Shown(out.Path) + ": " + why};
    }
    const std::optional<TIdentity>& mine = identities[i];
    if (!mine || mine->CharDevice) continue;
    for (size_t j = 0; j < FEntries.size(); ++j) {
      const TEntry& other = FEntries[j];
      // Each pair of outputs once; an input against every output.
      if (j == i || (other.Written && !other.Read && j > i) || !identities[j]) continue;
      if (!(*identities[j] == *mine)) continue;
      return TFileProblem{TFileProblemKind::Clash,
                          Named(out.Role, out.Path) + " is the same file as " + Named(other.Role, other.Path)};
    }
  }
  return std::nullopt;
}

std::string WriteTarget(const std::string& path) {
  std::filesystem::path current(path);
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
    if (length < 0) break;
    const std::filesystem::path next(std::string(target, static_cast<size_t>(length)));
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current.string();
}

bool IsRegularOrNew(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode);
  return errno == ENOENT;
}
