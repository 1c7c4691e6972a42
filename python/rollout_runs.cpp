/*
 * Carries out a plan by handing run numbers to the ordered pool: RunOne plays one run on a form of
 * its own, and its return value is moved into the result slot of that run number. Samples take
 * another path, straight from the form's event into one block allocated before the pool starts,
 * where run r writes only rows r * Steps up to (r + 1) * Steps. Writers therefore never overlap
 * and need no lock.
 */
#include "rollout_runs.h"

#include "form1.h"
#include "ordered_pool.h"
#include "script_errors.h"
#include "study_csv.h"

namespace {

TRolloutRun RunOne(const TRolloutPlan& plan, uint64_t run, TZeroedRows* rows, const std::atomic<bool>& stop) {
  TStudyRunForm one(run, &stop);
  TForm1& form = one.Form();
  TScriptRunner& runner = one.Runner();
  TRolloutRun result;
  TConnection samples;
  if (rows) {
    TSampleRow* mine = rows->Data() + run * plan.Steps;
    samples = form.OnSample.Connect([&result, mine, &plan](Extended time, const TDS& sample) {
      // The bound keeps a run out of its neighbour's rows: with 100 steps, run 2 owns rows 200 to
      // 299 and a 101st sample is dropped.
      if (result.Samples < plan.Steps) FillRow(mine[result.Samples++], time, sample);
    });
  }
  one.RunScript(plan.Panel);
  const size_t fields = plan.Targets.size();
  for (size_t f = 0; f < fields; ++f) {
    ApplyAxisValue(form, plan.Targets[f], plan.Texts[run * fields + f], [&form](uint32_t seed) { form.Reseed(seed); });
  }
  // Comes after the axis values, so a seed given here replaces one that an axis value set through
  // the callback above.
  if (!plan.Seeds.empty()) form.Reseed(plan.Seeds[run]);
  if (plan.Measure) runner.Run(*plan.Measure);
  TScriptCommand step;
  step.Kind = TCommandKind::Step;
  step.Count = 1;
  for (uint64_t i = 0; i < plan.Steps; ++i) runner.Run(step);  // stops at `stop` (TScriptStopped)
  runner.Finish();
  const TRunMeter& meter = runner.Meter();
  result.Metrics = meter.Values();
  result.Status = RunStatus(meter.FirstFault(), result.Metrics.Diverged != 0);
  return result;
}

}  // namespace

TRolloutResult RunRollout(const TRolloutPlan& plan, int workers, const std::atomic<bool>& stop) {
  TRolloutResult result;
  if (plan.KeepSamples) result.Rows = std::make_shared<TZeroedRows>(plan.Runs * plan.Steps);
  result.Runs.resize(plan.Runs);
  TPoolOptions options;
  options.Workers = workers;
  options.Cancel = &stop;
  TZeroedRows* rows = result.Rows.get();
  const std::function<TRolloutRun(int, uint64_t)> work = [&](int, uint64_t run) {
    return RunOne(plan, run, rows, stop);
  };
  const std::function<void(uint64_t, TRolloutRun&)> deliver = [&](uint64_t run, TRolloutRun& done) {
    result.Runs[run] = std::move(done);
  };
  if (RunInOrder<TRolloutRun>(plan.Runs, options, work, deliver) < plan.Runs) throw TScriptStopped();
  return result;
}
