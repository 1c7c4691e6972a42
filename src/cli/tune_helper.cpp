/*
 * Finds the running executable through /proc/self/exe, looks for the tune program relative to it
 * and execs it, so a successful call never comes back here and each path that does return gives 1.
 */
#include "tune_helper.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "quoted_text.h"

std::string FindTuneProgram(const std::string& self) {
  const std::filesystem::path folder = std::filesystem::path(self).parent_path();
  const std::filesystem::path candidates[] = {
      folder / kTuneProgram,
      folder / ".." / "libexec" / "vanesim" / kTuneProgram,
  };
  for (const std::filesystem::path& candidate : candidates) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

int RunTuneProgram(const std::vector<std::string_view>& args) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string program = error ? "" : FindTuneProgram(self.string());
  // A successful exec discards the stdio buffers with the rest of the process image, so text still
  // waiting in stdout would be lost.
  std::fflush(stdout);
  if (program.empty()) {
    std::fprintf(stderr, "vanesim-cli: %s: not found beside vanesim-cli nor in ../libexec/vanesim/\n",
                 std::string(kTuneProgram).c_str());
    return 1;
  }
  std::vector<std::string> words{std::string(kTuneProgram)};
  for (std::string_view a : args) words.emplace_back(a);
  // These pointers lead into the strings of words, which must not grow or change until execv has
  // read them.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Saved at once, since building the message may change errno.
  const int reason = errno;
  std::fprintf(stderr, "vanesim-cli: %s: %s\n", Printable(program).c_str(), std::strerror(reason));
  return 1;
}
