#pragma once
// Running vanesim-cli from a benchmark: a script written to a temporary file, the program run on
// it in another process with its output thrown away, a folder of the benchmark's own, and the
// peak resident memory the program reports with --peak-memory.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

// The script in a new temporary file; its path, or "" when it cannot be written.
inline std::string WriteScript(const std::string& script) {
  char path[] = "/tmp/vanesim-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  const bool ok = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
  close(fd);
  return ok ? path : "";
}

// Runs `program` with `args` (argv[0] added), standard output to /dev/null; false when it did
// not exit with status 0.
inline bool RunQuietly(const char* program, std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder of its own below /tmp, named after `what`, removed at the end.
class TBenchFolder {
 public:
  explicit TBenchFolder(const std::string& what) {
    std::string path = "/tmp/vanesim-bench-" + what + "-XXXXXX";
    if (mkdtemp(path.data())) FPath = path;
  }
  ~TBenchFolder() {
    std::error_code ignored;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
  }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;
  bool Ok() const { return !FPath.empty(); }
  std::string File(const std::string& name) const { return FPath + "/" + name; }

 private:
  std::string FPath;
};

// Starts `program` (vanesim-cli) with `args`, its standard output thrown away and its standard
// error into `errors` (thrown away when empty); -1 when it could not start.
inline pid_t SpawnCli(const char* program, std::vector<std::string> args, const std::string& errors = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.empty() ? "/dev/null" : errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Waits for every process; true when all of them started and ended with status 0.
inline bool AllSucceed(const std::vector<pid_t>& pids) {
  bool ok = true;
  for (pid_t pid : pids) {
    int status = 0;
    ok = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return ok;
}

// Runs `program` (vanesim-cli) with `args` and --peak-memory; the peak it reports in kB, 0 when
// it failed. Its standard error goes to a file of `folder`.
inline uint64_t CliPeakKilobytes(const char* program, const TBenchFolder& folder, std::vector<std::string> args) {
  const std::string errors = folder.File("peak-memory.err");
  args.push_back("--peak-memory");
  if (!AllSucceed({SpawnCli(program, std::move(args), errors)})) return 0;
  std::ifstream in(errors);
  std::string line;
  uint64_t kb = 0;
  while (std::getline(in, line)) {
    if (line.starts_with("peak-memory-kB=")) kb = std::strtoull(line.c_str() + 15, nullptr, 10);
  }
  return kb;
}
