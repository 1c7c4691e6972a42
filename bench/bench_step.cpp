// One simulation step with waves and every crest turn on, against the same formulas on plain
// long double values with no field texts in between: what the text store and the checked
// arithmetic cost.
#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "form1.h"
#include "random_generator.h"

namespace {

// The history is emptied now and then by the reset (a paint would also draw every sample, which
// is the chart's cost, not the step's), so that a long run keeps its memory flat.
constexpr int kResetEvery = 4096;

void BM_SimStep(benchmark::State& state) {
  TForm1 form;
  form.CbWave.SetChecked(true);
  form.CbWCA.SetChecked(true);
  form.CbWCB.SetChecked(true);
  form.CbWCC.SetChecked(true);
  int sinceReset = 0;
  for (auto _ : state) {
    form.SimStep();
    if (++sinceReset == kResetEvery) {
      form.Button2Click();
      sinceReset = 0;
    }
  }
  benchmark::DoNotOptimize(form.State());
  state.SetItemsProcessed(state.iterations());
}

// The model's formulas in the same order, on long double state, with the fields' clamping but
// no texts: the inputs are plain members the compiler cannot fold.
struct TRawModel {
  long double Time = 0, TimeStep = 10, SetCourse = 90, Course = 85, BaseHeel = 15, Heel = 15;
  long double Speed = 3, WindSpeed = 10, VaneTilt = 25, TcVRot = 3, VSturnTrm = 0.5L;
  long double TcSpend = 40, SRTrm = 1, TcTrnChange = 0.26L;
  long double Period[3] = {17.1L, 5.1L, 3.6L}, AddHeel[3] = {7, 2, 0.5L}, OffC[3] = {3, 1, 1};
  long double VaneRot = 0, Pendulum = 0, CourseDT = 0, ServoRot = 0, RudderRot = 0;
  long double MaxVaneRot = 0, WavePrev[3] = {0, 0, 0}, LastSampleTime = 0;
  bool Rising[3] = {false, false, false};
  TRandomGenerator Random;
  std::vector<TDS> Samples;

  static long double Clamp(long double v, long double lo, long double hi) {
    return !(v >= lo) ? lo : (v > hi ? hi : v);
  }
  long double Dt() const { return 1.0L / TimeStep; }

  // As the reset button: time and history from zero, the mechanism back to neutral.
  void Reset() {
    Time = 0;
    Samples.clear();
    LastSampleTime = 0;
    MaxVaneRot = VaneRot = ServoRot = Pendulum = RudderRot = CourseDT = 0;
    Course = SetCourse - 5;
  }

  void Step() {
    const long double pi = Pi;
    // Waves
    const int32_t noise = Random.Random(100);
    const long double q = (Dt() * noise) / 100;
    long double s[3];
    for (int i = 0; i < 3; ++i) s[i] = std::sin(((Time / Period[i]) * 2) * pi);
    Heel = ((BaseHeel + AddHeel[0] * s[0]) + AddHeel[1] * s[1]) + AddHeel[2] * s[2];
    for (int i = 0; i < 3; ++i) {
      if (s[i] > WavePrev[i]) {
        Rising[i] = true;
      } else if (Rising[i]) {
        Rising[i] = false;
        const int32_t k = Random.Random(static_cast<int32_t>(static_cast<int64_t>(OffC[i] * 20)));
        Course = ((Dt() * k) * s[i]) + Course;
      }
      WavePrev[i] = s[i];
    }
    Course = Clamp(((Course + OffC[0] * (q * s[0])) + OffC[1] * (q * s[1])) + OffC[2] * (q * s[2]), 1, 180);
    // Vane
    const long double error = SetCourse - Course;
    long double a = std::sin(std::sin((Course / 180) * pi) * ((Heel / 180) * pi) + (VaneTilt / 180) * pi);
    if (a == 0) a = 0.001L;
    MaxVaneRot = (std::atan(std::tan((error / 180) * pi) / a) * 180) / pi;
    const long double attack = Clamp(MaxVaneRot - VaneRot, -180, 180);
    const long double vaneSpeed =
        Clamp(((std::sin((attack * pi) / 180) * TcVRot) * WindSpeed) * WindSpeed, -1000, 1000);
    VaneRot = (vaneSpeed * Dt()) + VaneRot;
    const long double vaneRotShown = Clamp(VaneRot, -89, 89);
    // Servo
    const long double x = VSturnTrm * std::sin(((vaneRotShown - Pendulum) * pi) / 180);
    ServoRot = std::atan2(x, std::sqrt(1 - x * x)) * 57.295779513082320877L;
    const long double servoAttack = Clamp(ServoRot, -180, 180);
    const long double pendulumSpeed =
        Clamp(((std::sin((servoAttack * pi) / 180) * TcSpend) * Speed) * Speed, -1000, 1000);
    Pendulum = Clamp((pendulumSpeed * Dt()) + Pendulum, -45, 45);
    // Rudder
    RudderRot = SRTrm * Pendulum;
    const long double steady = (RudderRot * Speed) * TcTrnChange;
    CourseDT = Clamp(CourseDT + (steady - CourseDT) * 0.4L, -1000, 1000);
    const long double vaneCourse = Course;
    Course = Clamp(Course + CourseDT * Dt(), 1, 180);
    // Time and sampling
    const long double t = Time + Dt();
    Time = Clamp(t, 0, 999999);
    if (t >= LastSampleTime + 0.1L) {
      LastSampleTime = t;
      Samples.push_back({VaneRot, ServoRot, RudderRot, vaneCourse, Heel});
    }
  }
};

void BM_RawArithmetic(benchmark::State& state) {
  TRawModel model;
  int sinceReset = 0;
  for (auto _ : state) {
    model.Step();
    if (++sinceReset == kResetEvery) {
      model.Reset();
      sinceReset = 0;
    }
  }
  benchmark::DoNotOptimize(model.Course);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SimStep);
BENCHMARK(BM_RawArithmetic);

}  // namespace

int main(int argc, char** argv) {
  TTimeReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  const double step = reporter.Seconds("BM_SimStep");
  const double raw = reporter.Seconds("BM_RawArithmetic");
  if (step > 0) std::printf("SimStep: %.0f steps per second\n", 1 / step);
  if (raw > 0) std::printf("raw arithmetic: %.0f steps per second\n", 1 / raw);
  std::printf("ratio SimStep/raw-arithmetic = %.2f\n", reporter.Ratio("BM_SimStep", "BM_RawArithmetic"));
  return 0;
}
