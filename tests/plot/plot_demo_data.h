#pragma once
// Synthetic inputs for each plot, shaped like a study's results: the demo program draws them
// for people to look at, and the tests draw them to check what every plot shares.

#include <charconv>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "bode_plot.h"
#include "heat_map.h"
#include "line_plot.h"
#include "overlay_plot.h"
#include "scatter_plot.h"
#include "tornado.h"

namespace plot_demo {

// The shortest text that reads back as v, as a study types computed values (no locale).
inline std::string Text(double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// RMS course error against the vane's time constant: one fault, one divergence.
inline TLinePlot VaneTimeConstantLine() {
  TLinePlot plot;
  plot.Title = "examples/vane_tc.study: rms_error";
  plot.XTitle = "EdVaneTc (s)";
  plot.YTitle = "rms_error (\xC2\xB0)";
  plot.LineName = "rms_error";
  for (int i = 0; i < 12; ++i) {
    TLinePoint& p = plot.Points.emplace_back();
    p.X = 0.25 + 0.25 * i;
    p.Label = Text(p.X);
    p.Y = 2.0 + 3.0 / (1 + p.X) + 0.4 * p.X * p.X / 3;
    if (i == 4) p.State = TRunState::Fault;
    if (i == 10) {
      p.State = TRunState::Diverged;
      p.Y = 11.5;
    }
  }
  return plot;
}

// Twenty sea states per ship speed: the mean and the band of min..max.
inline TLinePlot SeaStateBand() {
  std::vector<TLinePoint> runs;
  for (int s = 0; s < 8; ++s) {
    for (int seed = 1; seed <= 20; ++seed) {
      TLinePoint& p = runs.emplace_back();
      p.X = 0.5 + s * 0.75;
      p.Label = Text(p.X);
      p.Y = 3 + 1.5 * std::sin(p.X) + 0.08 * p.X * std::sin(seed * 2.3 + s);
      if (s == 6 && seed == 7) p.State = TRunState::Diverged;
    }
  }
  TLinePlot plot;
  plot.Title = "examples/sea_states.study: rms_error over 20 sea states";
  plot.XTitle = "EdShipSpeed (m/s)";
  plot.YTitle = "rms_error (\xC2\xB0)";
  plot.LineName = "mean";
  plot.BandName = "min..max across 20 sea states";
  plot.Points = SummarizeSeeds(runs);
  return plot;
}

// A log-spaced parameter from 0.01 to 100.
inline TLinePlot LogAxisLine() {
  TLinePlot plot;
  plot.Title = "examples/gain.study: overshoot_pct";
  plot.XTitle = "EdTcTrnChange (s)";
  plot.YTitle = "overshoot_pct (%)";
  plot.XScale = TAxisScale::Log;
  plot.LineName = "overshoot_pct";
  for (int i = 0; i < 13; ++i) {
    TLinePoint& p = plot.Points.emplace_back();
    p.X = 0.01 * std::pow(10.0, i / 3.0);
    p.Label = Text(p.X);
    p.Y = 64 / (1 + std::pow(p.X, 0.7));
  }
  return plot;
}

// The vane type: two typed values on a category axis.
inline TLinePlot VaneTypeLine() {
  TLinePlot plot;
  plot.Title = "examples/vane_type.study: rms_error";
  plot.XTitle = "Vane";
  plot.YTitle = "rms_error (\xC2\xB0)";
  plot.XScale = TAxisScale::Category;
  plot.LineName = "rms_error";
  plot.Points.push_back({0, "USU", 3.4, kNoValue, kNoValue, TRunState::Ok});
  plot.Points.push_back({0, "USD", 2.7, kNoValue, kNoValue, TRunState::Ok});
  return plot;
}

// The turn-change constant (log spaced) against the ship speed, with a pocket of divergence.
inline THeatMap TurnChangeHeatMap(int nx = 8, int ny = 6) {
  THeatMap map;
  map.Title = "examples/turn_change.study: rms_error";
  map.ValueTitle = "rms_error (\xC2\xB0)";
  map.X.Title = "EdTcTrnChange (s)";
  map.X.Scale = TAxisScale::Log;
  map.Y.Title = "EdShipSpeed (m/s)";
  map.Y.Scale = TAxisScale::Linear;
  for (int i = 0; i < nx; ++i) {
    const double v = 0.5 * std::pow(16.0, i / double(std::max(nx - 1, 1)));
    map.X.Values.push_back(v);
    map.X.Labels.push_back(Text(std::round(v * 1000) / 1000));
  }
  for (int j = 0; j < ny; ++j) {
    const double v = 1 + 5.0 * j / std::max(ny - 1, 1);
    map.Y.Values.push_back(v);
    map.Y.Labels.push_back(Text(std::round(v * 100) / 100));
  }
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      THeatCell& cell = map.Cells.emplace_back();
      const double x = std::log2(map.X.Values[static_cast<size_t>(i)]), y = map.Y.Values[static_cast<size_t>(j)];
      cell.Value = 1.5 + 0.6 * (x - 1) * (x - 1) + 0.4 * y;
      if (std::fabs(map.X.Values[static_cast<size_t>(i)] - 2) < 0.8 && y >= 2 && y <= 4) {
        cell.State = TRunState::Diverged;
        cell.Value = 50;
      }
    }
  }
  if (nx > 3 && ny > 3) {
    map.Cells[static_cast<size_t>(ny * nx - 1)].State = TRunState::Fault;
    map.Cells[1].Value = kNoValue;
  }
  return map;
}

// One-at-a-time at +-10 %: six parameters.
inline TTornadoPlot SixParameterTornado() {
  TTornadoPlot plot;
  plot.Title = "examples/oat.study: rms_error";
  plot.XTitle = "rms_error (\xC2\xB0)";
  plot.Percent = 10;
  plot.Base = 3.2;
  plot.Bars = {
      {"EdVaneTc", "0.9", "1.1", 3.0, 3.5, TRunState::Ok, TRunState::Ok},
      {"EdTcTrnChange", "1.8", "2.2", 4.6, 2.5, TRunState::Ok, TRunState::Ok},
      {"EdShipSpeed", "3.6", "4.4", 3.1, 3.35, TRunState::Ok, TRunState::Ok},
      {"EdHeel", "13.5", "16.5", 3.25, 3.18, TRunState::Ok, TRunState::Ok},
      {"EdServoRatio", "0.45", "0.55", 3.9, kNoValue, TRunState::Ok, TRunState::Fault},
      {"EdWindSpeed", "9", "11", 3.6, 2.9, TRunState::Ok, TRunState::Ok},
  };
  return plot;
}

// Course error of six runs against time, the first being the baseline.
inline TOverlayPlot SixRunOverlay(bool difference, int runs = 6) {
  TOverlayPlot plot;
  plot.Title = difference ? "examples/turn_change.study: e minus run 0" : "examples/turn_change.study: e";
  plot.XTitle = "t (s)";
  plot.YTitle = difference ? "e - e(run 0) (\xC2\xB0)" : "e (\xC2\xB0)";
  plot.Baseline = 0;
  plot.Difference = difference;
  for (int r = 0; r < runs; ++r) {
    TTrace& trace = plot.Runs.emplace_back();
    trace.Name = "run " + std::to_string(r) + ": EdTcTrnChange=" + Text(0.5 * (r + 1));
    for (int i = 0; i <= 3000; ++i) {
      const double t = i * 0.1;
      trace.Time.push_back(t);
      const double decay = std::exp(-t / (20 + 15 * r));
      trace.Value.push_back(10 * decay * std::cos(t / (3 + r)) + 1.5 * std::sin(t * 0.7 + r));
    }
  }
  return plot;
}

// One line plot per axis of a three-axis study.
inline std::vector<TLinePlot> ThreeAxisPanels() {
  std::vector<TLinePlot> plots(3);
  const char* names[] = {"EdVaneTc (s)", "EdShipSpeed (m/s)", "EdHeel (\xC2\xB0)"};
  for (int a = 0; a < 3; ++a) {
    TLinePlot& plot = plots[static_cast<size_t>(a)];
    plot.Title = std::string("rms_error against ") + names[a];
    plot.XTitle = names[a];
    plot.YTitle = "rms_error (\xC2\xB0)";
    for (int i = 0; i < 6; ++i) {
      TLinePoint& p = plot.Points.emplace_back();
      p.X = (a + 1) * (i + 1) * 0.5;
      p.Label = Text(p.X);
      p.Y = 2 + (a + 1) * 0.3 * std::sin(i + a) + i * 0.2;
    }
  }
  plots[1].Points[3].State = TRunState::Fault;
  return plots;
}

// The Bode pair of a lag (a corner at 0.1 Hz) and a lightly damped resonance at 0.3 Hz, 0.005 to
// 2 Hz, two points flagged, three wave periods as guides (one beyond the frequencies).
inline TBodePlot LagAndResonanceBode() {
  TBodePlot plot;
  plot.Title = "examples/two_systems.response: response to EdSetCourse \xC2\xB1 5";
  plot.GuideName = "wave periods";
  plot.FlagName = "distortion above 5 %";
  const double pi = 3.14159265358979323846;
  for (int s = 0; s < 2; ++s) {
    TBodeLine& line = plot.Lines.emplace_back();
    line.Name = s == 0 ? "lag" : "resonance";
    double last_phase = 0;
    for (int i = 0; i < 25; ++i) {
      const double f = 0.005 * std::pow(400.0, i / 24.0);
      const std::complex<double> jw(0, f / (s == 0 ? 0.1 : 0.3));
      const std::complex<double> h = s == 0 ? 1.0 / (1.0 + jw) : 1.0 / (1.0 + 0.1 * jw + jw * jw);
      double phase = std::arg(h) * 180 / pi;
      phase += 360 * std::round((last_phase - phase) / 360);
      last_phase = phase;
      line.Points.push_back({f, 20 * std::log10(std::abs(h)), phase, s == 1 && (i == 15 || i == 16)});
    }
  }
  plot.Guides = {{1 / 17.1, "A 17.1 s"}, {1 / 5.1, "B 5.1 s"}, {1 / 3.6, "C 3.6 s"}, {1 / 0.1, "beyond"}};
  return plot;
}

// A Latin hypercube's runs: the metric against the one parameter, unordered, with a trend;
// a fault and a divergence among them.
inline TScatterPlot HypercubeScatter(int runs = 60) {
  TScatterPlot plot;
  plot.Title = "examples/lhs.study: rms_error";
  plot.X.Title = "EdTcVRot (\xC2\xB0/ m)";
  plot.Y.Title = "rms_error (\xC2\xB0)";
  plot.Groups = {"run"};
  plot.Trend = true;
  plot.TrendName = "least-squares line";
  uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  };
  for (int i = 0; i < runs; ++i) {
    TScatterPoint& p = plot.Points.emplace_back();
    p.X = 0.1 + 29.9 * (i + next()) / runs;
    p.Y = 6 - 0.12 * p.X + 1.5 * next();
    p.Run = static_cast<uint64_t>(i);
    if (i == 17) p.State = TRunState::Fault;
    if (i == 41) p.State = TRunState::Diverged;
  }
  return plot;
}

// Sea states of two vane types: every seed a point in its slot, the mean and min..max a box.
inline TScatterPlot VaneSeedSpread(int seeds = 25) {
  TScatterPlot plot;
  plot.Title = "examples/vane_seeds.study: rms_error over 25 sea states";
  plot.X.Title = "Vane type (Vane)";
  plot.X.Scale = TAxisScale::Category;
  plot.X.Categories = {"USU", "USD"};
  plot.Y.Title = "rms_error (\xC2\xB0)";
  plot.Groups = {"sea state"};
  TScatterBand& band = plot.Bands.emplace_back();
  band.Name = "min..max";
  band.MidName = "mean";
  for (int v = 0; v < 2; ++v) {
    double sum = 0, lo = 1e9, hi = -1e9;
    for (int seed = 0; seed < seeds; ++seed) {
      TScatterPoint& p = plot.Points.emplace_back();
      p.X = v;
      p.Y = 3 + v + 0.8 * std::sin(seed * 1.7 + v);
      p.Run = static_cast<uint64_t>(v * seeds + seed);
      sum += p.Y;
      lo = std::min(lo, p.Y);
      hi = std::max(hi, p.Y);
    }
    band.X.push_back(v);
    band.Low.push_back(lo);
    band.High.push_back(hi);
    band.Mid.push_back(sum / seeds);
  }
  return plot;
}

// Two objectives of a tuning: every evaluation a point, the front joined, its knee labelled.
inline TScatterPlot TwoObjectiveFront() {
  TScatterPlot plot;
  plot.Title = "examples/tune2.tune: front";
  plot.X.Title = "rms_error (\xC2\xB0)";
  plot.Y.Title = "rudder_rate_rms (\xC2\xB0/s)";
  plot.Groups = {"evaluation", "front"};
  TScatterPath& front = plot.Paths.emplace_back();
  front.Group = 1;
  front.Name = "front";
  for (int i = 0; i < 40; ++i) {
    const double a = 0.5 + 0.1 * (i % 10), b = 1.0 / a + 0.3 * (i / 10);
    TScatterPoint& p = plot.Points.emplace_back();
    p.X = a;
    p.Y = b;
    p.Run = static_cast<uint64_t>(i);
    if (i < 10) {
      p.Group = 1;
      front.Points.push_back(static_cast<size_t>(i));
    }
  }
  plot.Labels.push_back({4, "knee: run 4"});
  return plot;
}

// Two lines of one parameter, one per vane type.
inline TScatterPlot TwoVaneLines() {
  TScatterPlot plot;
  plot.Title = "examples/vane_speed.study: rms_error";
  plot.X.Title = "Ship speed [m/s] (EdSpeed)";
  plot.Y.Title = "rms_error (\xC2\xB0)";
  plot.Groups = {"Vane=USU", "Vane=USD"};
  for (uint16_t v = 0; v < 2; ++v) {
    TScatterPath& path = plot.Paths.emplace_back();
    path.Group = v;
    for (int i = 0; i < 8; ++i) {
      TScatterPoint& p = plot.Points.emplace_back();
      p.X = 1 + 0.5 * i;
      p.Y = 2 + v + std::sin(p.X + v) * (1 + v);
      p.Group = v;
      p.Run = static_cast<uint64_t>(v * 8 + i);
      path.Points.push_back(plot.Points.size() - 1);
    }
  }
  return plot;
}

}  // namespace plot_demo
