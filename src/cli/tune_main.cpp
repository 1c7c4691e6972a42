// vanesim-tune: `vanesim-cli tune`, which vanesim-cli runs in its own place (see tune_helper.h);
// the words after "tune" are its arguments, and it answers as vanesim-cli does.

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "io_error.h"
#include "script_errors.h"
#include "tune_command.h"

int main(int argc, char** argv) {
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  int status = RunTuneCommand(args);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const TIoError error = TIoError::FromErrno(TIoAction::Write, "standard output", errno);
    std::fprintf(stderr, "vanesim-cli: %s\n", FileErrorText(error).c_str());
    if (status == 0) status = 1;
  }
  return status;
}
