// vanesim-cli against the core: one million steps with waves on, run by the program from a
// script without a chart, and by a loop calling Button1Click on a TForm1 in this process.
// The difference is what parsing a script, starting the program and the view cost.

#include <benchmark/benchmark.h>

#include "time_reporter.h"
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "form1.h"

extern char** environ;

namespace {

constexpr int kSteps = 1000000;

void BM_CoreSteps(benchmark::State& state) {
  for (auto _ : state) {
    TForm1 form;
    form.CbWave.SetChecked(true);
    for (int i = 0; i < kSteps; ++i) form.Button1Click();
    benchmark::DoNotOptimize(form.EdCourse.Text().data());
  }
  state.counters["steps/s"] = benchmark::Counter(double(kSteps), benchmark::Counter::kIsRate);
}

std::string WriteScript() {
  char path[] = "/tmp/vanesim-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  const std::string script = "click CbWave\nstep " + std::to_string(kSteps) + "\n";
  const bool ok = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
  close(fd);
  return ok ? path : "";
}

// Runs the program on the script with its output thrown away; false when it did not succeed.
bool RunCli(const std::string& script) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {VANESIM_CLI_PATH, "--chart", "none", script};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawn(&pid, VANESIM_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CliSteps(benchmark::State& state) {
  const std::string script = WriteScript();
  if (script.empty()) {
    state.SkipWithError("cannot write the script");
    return;
  }
  for (auto _ : state) {
    if (!RunCli(script)) {
      state.SkipWithError("vanesim-cli failed");
      break;
    }
  }
  std::remove(script.c_str());
  state.counters["steps/s"] = benchmark::Counter(double(kSteps), benchmark::Counter::kIsRate);
}

// Side by side in one run, each a few times; the real (wall-clock) time counts for both, since
// the program runs in another process.
BENCHMARK(BM_CoreSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_CliSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  TTimeReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  const double core = reporter.Seconds("BM_CoreSteps");  // per million steps, fastest run
  const double cli = reporter.Seconds("BM_CliSteps");
  if (core > 0) std::printf("core: %.0f steps per second\n", kSteps / core);
  if (cli > 0) std::printf("cli:  %.0f steps per second\n", kSteps / cli);
  std::printf("ratio cli/core = %.3f\n", reporter.Ratio("BM_CliSteps", "BM_CoreSteps"));
  return 0;
}
