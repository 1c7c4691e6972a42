#include "output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "output_checks.h"
#include "quoted_text.h"

namespace {

// A holder removes its lock file when it lets go; one who opened that file just before then
// finds it gone once it has the lock, and tries again with a new one.
constexpr int kAttempts = 16;

std::string Reason(int error_number) { return std::strerror(error_number != 0 ? error_number : EIO); }

std::string HolderText(std::string_view command) {
  char host[256] = "";
  if (gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "an unknown host");
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char since[64];
  std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S UTC", &utc);
  std::string text = "pid=" + std::to_string(getpid()) + "\nhost=" + host + "\nsince=" + since + "\ncommand=";
  for (char c : command) text += c == '\n' ? ' ' : c;
  return text + "\n";
}

// The value of KEY= in the lock file's text; "" when it has none.
std::string Field(const std::string& text, std::string_view key) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
      return std::string(line.substr(key.size() + 1));
    }
    pos = end + 1;
  }
  return "";
}

// "FILE is being written by process 4711 on node3 since ...: COMMAND", from the holder's file.
std::string WrittenByText(const std::string& name, int fd) {
  const std::string file = Printable(name);
  std::string text(4096, '\0');
  const ssize_t got = pread(fd, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  const std::string pid = Field(text, "pid");
  if (pid.empty()) return file + " is being written by another process (which has not said which yet)";
  std::string out = file + " is being written by process " + pid;
  if (const std::string host = Field(text, "host"); !host.empty()) out += " on " + host;
  if (const std::string since = Field(text, "since"); !since.empty()) out += " since " + since;
  if (const std::string command = Field(text, "command"); !command.empty()) out += ": " + command;
  return out;
}

bool SameFile(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// The file a lock is taken for, locked in `data` (made, empty, when it is not there yet, and then
// `created`), or, when another holder has it locked, what to say. Not a regular file, or a file
// system that cannot lock it so (an exclusive lock on a file opened for reading, over NFS): left
// to the lock file.
std::string LockData(const std::string& file, int& data, bool& created) {
  data = -1;
  const std::string target = WriteTarget(file);
  created = false;
  int fd = open(target.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd >= 0) {
    created = true;
  } else {
    fd = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  if (fd < 0) return "";
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return "";
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    data = fd;
    return "";
  }
  const int reason = errno;
  close(fd);
  if (created) unlink(target.c_str());
  created = false;
  if (reason != EWOULDBLOCK) return "";
  return Printable(file) + " is being written by another process, through another of its " +
         std::to_string(info.st_nlink) + " names (a hard link)";
}

// Whether another process holds the file `file` itself locked (a writer through another name).
bool DataLocked(const std::string& file) {
  const int fd = open(WriteTarget(file).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool locked = false;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
      flock(fd, LOCK_UN);
    } else {
      locked = errno == EWOULDBLOCK;
    }
  }
  close(fd);
  return locked;
}

}  // namespace

std::string TOutputLock::LockPath(const std::string& file) { return WriteTarget(file) + ".lock"; }

std::optional<TOutputLock> TOutputLock::Take(const std::string& file, std::string_view command, std::string& error) {
  const std::string path = LockPath(file);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
      error = "cannot lock " + Printable(file) + ": " + Printable(path) + ": " + Reason(errno);
      return std::nullopt;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int reason = errno;
      error = reason == EWOULDBLOCK ? WrittenByText(file, fd)
                                    : "cannot lock " + Printable(file) + ": " + Printable(path) + ": " + Reason(reason);
      close(fd);
      return std::nullopt;
    }
    if (!SameFile(fd, path)) {
      close(fd);
      continue;
    }
    const std::string holder = HolderText(command);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, holder.data(), holder.size(), 0) != static_cast<ssize_t>(holder.size())) {
      error = "cannot lock " + Printable(file) + ": " + Printable(path) + ": " + Reason(errno);
      unlink(path.c_str());
      close(fd);
      return std::nullopt;
    }
    int data = -1;
    bool created = false;
    if (std::string busy = LockData(file, data, created); !busy.empty()) {
      error = std::move(busy);
      unlink(path.c_str());
      close(fd);
      return std::nullopt;
    }
    TOutputLock lock(fd, data, path);
    if (created) lock.FCreated = WriteTarget(file);
    return lock;
  }
  error = "cannot lock " + Printable(file) + ": " + Printable(path) + " keeps being replaced";
  return std::nullopt;
}

std::optional<std::string> TOutputLock::WrittenBy(const std::string& file) {
  const std::string path = LockPath(file);
  std::optional<std::string> holder;
  if (const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); fd >= 0) {
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) holder = WrittenByText(file, fd);
    } else {
      flock(fd, LOCK_UN);
    }
    close(fd);
  }
  if (!holder && DataLocked(file)) {
    holder = Printable(file) + " is being written by another process, through another of its names (a hard link)";
  }
  return holder;
}

TOutputLock::TOutputLock(TOutputLock&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)),
      FDataFd(std::exchange(other.FDataFd, -1)),
      FPath(std::move(other.FPath)),
      FCreated(std::move(other.FCreated)) {}

TOutputLock& TOutputLock::operator=(TOutputLock&& other) noexcept {
  if (this != &other) {
    Release();
    FFd = std::exchange(other.FFd, -1);
    FDataFd = std::exchange(other.FDataFd, -1);
    FPath = std::move(other.FPath);
    FCreated = std::move(other.FCreated);
  }
  return *this;
}

TOutputLock::~TOutputLock() { Release(); }

void TOutputLock::Release() {
  if (FFd < 0) return;
  // Removed while still held, so that nobody takes the lock of a file that is going away.
  unlink(FPath.c_str());
  if (FDataFd >= 0) {
    // The file made for its lock and never written (a command refused after taking it) goes.
    struct stat open {}, named{};
    if (!FCreated.empty() && fstat(FDataFd, &open) == 0 && open.st_size == 0 &&
        stat(FCreated.c_str(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino) {
      unlink(FCreated.c_str());
    }
    close(FDataFd);
  }
  FDataFd = -1;
  close(FFd);
  FFd = -1;
}
