#include "scatter_plot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "band.h"
#include "label_fit.h"
#include "legend.h"
#include "markers.h"
#include "palette.h"
#include "plot_frame.h"
#include "plot_text.h"
#include "polyline.h"
#include "scale.h"

namespace {

constexpr long double kXPad = 0.04L;  // of the span, so that end markers clear the frame
constexpr long double kYPad = 0.06L;
constexpr int kLabelGap = 3;  // between a marker and its label

bool Finite(long double v) { return std::isfinite(v); }

// Whether a value has a place along an axis: any finite value on Linear, a positive one on
// Log, a slot number on Category.
bool Placeable(const TScatterAxis& axis, double value) {
  switch (axis.Scale) {
    case TAxisScale::Linear: return std::isfinite(value);
    case TAxisScale::Log: return std::isfinite(value) && value > 0;
    case TAxisScale::Category:
      return std::isfinite(value) && value >= 0 && value < static_cast<double>(axis.Categories.size()) &&
             value == std::floor(value);
  }
  return false;
}

// A point is drawn when its x has a place and it has a value, or its run did not end well.
bool Drawn(const TScatterPlot& plot, const TScatterPoint& p) {
  return Placeable(plot.X, p.X) && (Placeable(plot.Y, p.Y) || p.State != TRunState::Ok);
}

// Every point, those held and those streamed.
template <class Each>
void ForEachPoint(const TScatterPlot& plot, const Each& each) {
  for (const TScatterPoint& p : plot.Points) each(p);
  if (plot.Stream) plot.Stream([&each](const TScatterPoint& p) { each(p); });
}

// The sums of a least-squares line, about the first point, in extended precision, so that
// values far from zero keep their differences.
class TTrendSums {
 public:
  TTrendSums(TAxisScale x_scale, TAxisScale y_scale) : FX(x_scale), FY(y_scale) {}
  void Add(const TScatterPoint& p) {
    const long double x = Coordinate(p.X, FX), y = Coordinate(p.Y, FY);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (FN == 0) {
      FX0 = x;
      FY0 = y;
    }
    const long double dx = x - FX0, dy = y - FY0;
    FSx += dx;
    FSy += dy;
    FSxx += dx * dx;
    FSxy += dx * dy;
    ++FN;
  }
  std::optional<TTrendLine> Line() const {
    if (FN < 2) return std::nullopt;
    const long double count = static_cast<long double>(FN);
    const long double varx = FSxx - FSx * FSx / count;
    if (!(varx > 0)) return std::nullopt;
    const long double slope = (FSxy - FSx * FSy / count) / varx;
    const long double intercept = FY0 + FSy / count - slope * (FX0 + FSx / count);
    if (!std::isfinite(slope) || !std::isfinite(intercept)) return std::nullopt;
    return TTrendLine{static_cast<double>(intercept), static_cast<double>(slope)};
  }

 private:
  static long double Coordinate(double v, TAxisScale scale) {
    if (!std::isfinite(v)) return NAN;
    if (scale == TAxisScale::Log) return v > 0 ? std::log10(static_cast<long double>(v)) : NAN;
    return v;
  }

  TAxisScale FX, FY;
  long double FX0 = 0, FY0 = 0, FSx = 0, FSy = 0, FSxx = 0, FSxy = 0;
  uint64_t FN = 0;
};

// What the paint needs to know of all the points before it draws one, gathered in one pass
// over them (a streamed plot's points are gone over as few times as can be).
struct TSurvey {
  TRange X, Y;
  bool Any = false;        // a point is drawn
  std::vector<bool> Used;  // by group: a point of it is drawn
  uint16_t Groups = 0;     // one past the largest group of a point
  bool Fault = false, Diverged = false;
  TTrendSums Trend;
  long double TrendLo = INFINITY, TrendHi = -INFINITY;  // the x span of the points fitted

  explicit TSurvey(const TScatterPlot& plot)
      : X(plot.X.Scale == TAxisScale::Log),
        Y(plot.Y.Scale == TAxisScale::Log),
        Used(plot.Groups.size(), false),
        Trend(plot.X.Scale, plot.Y.Scale) {
    const bool category = plot.X.Scale == TAxisScale::Category;
    ForEachPoint(plot, [&](const TScatterPoint& p) {
      Groups = std::max<uint16_t>(Groups, static_cast<uint16_t>(p.Group + 1));
      if (!Placeable(plot.X, p.X)) return;
      Y.Add(p.Y);
      if (plot.Trend) {
        Trend.Add(p);
        if (Placeable(plot.Y, p.Y)) {
          TrendLo = std::min<long double>(TrendLo, p.X);
          TrendHi = std::max<long double>(TrendHi, p.X);
        }
      }
      if (!Drawn(plot, p)) return;
      Any = true;
      if (!category) X.Add(p.X);
      if (p.Group < Used.size()) Used[p.Group] = true;
      Fault |= p.State == TRunState::Fault;
      Diverged |= p.State == TRunState::Diverged;
    });
    if (category) {
      X.Add(-0.5L);
      X.Add(static_cast<long double>(plot.X.Categories.size()) - 0.5L);
    }
    if (plot.X.FromZero && plot.X.Scale == TAxisScale::Linear) X.Add(0.0L);
    if (plot.Y.FromZero && plot.Y.Scale == TAxisScale::Linear) Y.Add(0.0L);
    for (const TScatterBand& band : plot.Bands) {
      for (size_t i = 0; i < band.X.size(); ++i) {
        if (!Placeable(plot.X, band.X[i])) continue;
        if (!category) X.Add(band.X[i]);
        if (i < band.Low.size() && i < band.High.size() && Finite(band.Low[i]) && Finite(band.High[i])) {
          Y.Add(band.Low[i]);
          Y.Add(band.High[i]);
        }
        if (i < band.Mid.size()) Y.Add(band.Mid[i]);
      }
    }
  }

  bool AnythingToDraw(const TScatterPlot& plot) const {
    return Any || (!Y.Empty() && !X.Empty() && !plot.Bands.empty());
  }
};

// The legend's entries of every plot of a picture, each named once.
class TScatterLegend {
 public:
  void Add(const TScatterPlot& plot, const TSurvey& survey) {
    FFault |= survey.Fault;
    FDiverged |= survey.Diverged;
    for (size_t g = 0; g < plot.Groups.size(); ++g) {
      if (!survey.Used[g]) continue;
      // A group joined by a path of no name of its own is named as a line with markers.
      const bool joined = std::any_of(plot.Paths.begin(), plot.Paths.end(),
                                      [g](const TScatterPath& path) { return path.Group == g && path.Name.empty(); });
      Entry({joined ? TLegendSymbol::LineAndMarker : TLegendSymbol::Marker,
             GroupColour(g),
             GroupColour(g),
             plot.Groups[g],
             {}});
    }
    for (const TScatterBand& band : plot.Bands) {
      // A shade that bands of other groups are named alike (min..max around each of several
      // lines) is named once, in grey: it is each line's.
      const bool shared = std::any_of(plot.Bands.begin(), plot.Bands.end(), [&band](const TScatterBand& other) {
        return other.Group != band.Group && other.Name == band.Name;
      });
      const TColor shade = shared ? kSharedBandColour : GroupBandColour(band.Group);
      Entry({TLegendSymbol::Swatch, shade, shade, band.Name, {}});
      if (!band.Mid.empty()) {
        Entry({TLegendSymbol::Line, GroupColour(band.Group), GroupColour(band.Group), band.MidName, {}});
      }
    }
    for (const TScatterPath& path : plot.Paths) {
      Entry({TLegendSymbol::Line, GroupColour(path.Group), GroupColour(path.Group), path.Name, {}});
    }
    if (plot.Trend) Entry({TLegendSymbol::Line, kTrendColour, kTrendColour, plot.TrendName, {}});
  }

  TLegend Legend() const {
    TLegend legend;
    for (const TLegendEntry& entry : FEntries) legend.Add(entry);
    if (FFault) legend.Add({TLegendSymbol::Fault, kFaultColour, kFaultColour, "fault", {}});
    if (FDiverged) legend.Add({TLegendSymbol::Diverged, kDivergedColour, kDivergedColour, "diverged", {}});
    return legend;
  }

 private:
  void Entry(const TLegendEntry& entry) {
    if (entry.Text.empty()) return;
    for (const TLegendEntry& had : FEntries) {
      if (had.Symbol == entry.Symbol && had.Colour == entry.Colour && had.Text == entry.Text) return;
    }
    FEntries.push_back(entry);
  }

  std::vector<TLegendEntry> FEntries;
  bool FFault = false, FDiverged = false;
};

// The axes laid over a plot's area.
struct TPanelAxes {
  TAxisMap X, Y;
  bool Category = false;
  long double Slot = 0;  // a category slot's width in pixels
};

void DrawBands(Canvas& canvas, const TScatterPlot& plot, const TPanelAxes& axes, const TBox& area) {
  for (const TScatterBand& band : plot.Bands) {
    const size_t n = band.X.size();
    const auto low = [&](size_t i) { return i < band.Low.size() ? band.Low[i] : kNoValue; };
    const auto high = [&](size_t i) { return i < band.High.size() ? band.High[i] : kNoValue; };
    if (axes.Category) {
      const long double half = std::max<long double>(axes.Slot / 6, 2);
      canvas.SetBrushColor(GroupBandColour(band.Group));
      for (size_t i = 0; i < n; ++i) {
        if (!Placeable(plot.X, band.X[i])) continue;
        const long double cx = axes.X.Pixel(band.X[i]), top = axes.Y.Pixel(high(i)), bottom = axes.Y.Pixel(low(i));
        if (!Finite(top) || !Finite(bottom)) continue;
        const int l = PixelWithin(cx - half, area.Left, area.Right), r = PixelWithin(cx + half, area.Left, area.Right);
        const int t = PixelWithin(top, area.Top, area.Bottom - 1), b = PixelWithin(bottom, area.Top, area.Bottom - 1);
        if (r > l) canvas.FillRect(l, t, r, b + 1);
      }
      canvas.SetBrushColor(kPlotBackground);
      if (band.Mid.empty()) continue;
      canvas.SetPenColor(GroupColour(band.Group));
      for (size_t i = 0; i < n && i < band.Mid.size(); ++i) {
        if (!Placeable(plot.X, band.X[i])) continue;
        const long double cx = axes.X.Pixel(band.X[i]), my = axes.Y.Pixel(band.Mid[i]);
        if (!Finite(my)) continue;
        TPolyline line(canvas, area);
        line.Add(cx - half, my);
        line.Add(cx + half, my);
      }
      continue;
    }
    std::vector<TBandStop> stops;
    stops.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      if (!Placeable(plot.X, band.X[i])) continue;
      TBandStop& stop = stops.emplace_back();
      stop.X = axes.X.Pixel(band.X[i]);
      if (Finite(low(i)) && Finite(high(i))) {
        stop.Top = axes.Y.Pixel(high(i));
        stop.Bottom = axes.Y.Pixel(low(i));
      }
    }
    DrawBand(canvas, area, stops, GroupBandColour(band.Group));
    if (band.Mid.empty()) continue;
    canvas.SetPenColor(GroupColour(band.Group));
    TPolyline line(canvas, area);
    for (size_t i = 0; i < n; ++i) {
      if (!Placeable(plot.X, band.X[i])) continue;
      line.Add(axes.X.Pixel(band.X[i]), i < band.Mid.size() ? axes.Y.Pixel(band.Mid[i]) : NAN);
    }
  }
}

void DrawTrend(Canvas& canvas, const TScatterPlot& plot, const TSurvey& survey, const TPanelAxes& axes,
               const TBox& area) {
  if (!plot.Trend || axes.Category) return;
  const std::optional<TTrendLine> trend = survey.Trend.Line();
  if (!trend) return;
  const long double lo = survey.TrendLo, hi = survey.TrendHi;
  const bool xlog = plot.X.Scale == TAxisScale::Log, ylog = plot.Y.Scale == TAxisScale::Log;
  const auto at = [&](long double x) {
    const long double t = trend->Intercept + trend->Slope * (xlog ? std::log10(x) : x);
    return axes.Y.Pixel(ylog ? std::pow(10.0L, t) : t);
  };
  canvas.SetPenColor(kTrendColour);
  TPolyline line(canvas, area);
  // Two pixels thick, so that it reads apart from the grid and the paths.
  for (int d = 0; d <= 1; ++d) {
    line.Add(axes.X.Pixel(lo), at(lo) + d);
    line.Add(axes.X.Pixel(hi), at(hi) + d);
    line.Break();
  }
}

void DrawPaths(Canvas& canvas, const TScatterPlot& plot, const TPanelAxes& axes, const TBox& area) {
  if (plot.JoinStream && plot.Stream) {
    canvas.SetPenColor(GroupColour(0));
    TPolyline line(canvas, area);
    plot.Stream([&](const TScatterPoint& p) {
      if (Placeable(plot.X, p.X)) line.Add(axes.X.Pixel(p.X), axes.Y.Pixel(p.Y));
    });
  }
  for (const TScatterPath& path : plot.Paths) {
    canvas.SetPenColor(GroupColour(path.Group));
    TPolyline line(canvas, area);
    for (size_t i : path.Points) {
      if (i >= plot.Points.size()) continue;
      const TScatterPoint& p = plot.Points[i];
      if (!Placeable(plot.X, p.X)) continue;
      line.Add(axes.X.Pixel(p.X), axes.Y.Pixel(p.Y));
    }
  }
}

// Where a point's marker goes; a point without a value sits on the x axis, just inside the frame.
struct TMarkerAt {
  int X = 0, Y = 0;
};
TMarkerAt MarkerOf(const TScatterPoint& p, const TPanelAxes& axes, const TBox& area) {
  const long double py = axes.Y.Pixel(p.Y);
  return {PixelWithin(axes.X.Pixel(p.X), area.Left, area.Right - 1),
          Finite(py) ? PixelWithin(py, area.Top, area.Bottom - 1) : area.Bottom - 2 - kMarkerRadius};
}

// The marker pixels drawn so far of one group and state: a bit per pixel of the plot, or, when
// hits are kept, the hit of each (so that the later point's number replaces the earlier's).
class TDrawnMarkers {
 public:
  TDrawnMarkers(const TBox& area, bool hits) : FArea(area), FHits(hits) {
    if (!hits)
      FBits.assign(static_cast<size_t>(std::max(area.Width(), 0)) * static_cast<size_t>(std::max(area.Height(), 0)),
                   false);
  }
  void Clear() {
    if (FHits)
      FHitOf.clear();
    else
      std::fill(FBits.begin(), FBits.end(), false);
  }
  // True when the pixel is new; `hit` is then where its hit goes (SIZE_MAX for none yet).
  bool Fresh(int x, int y, size_t*& hit) {
    if (!FHits) {
      const size_t at =
          static_cast<size_t>(y - FArea.Top) * static_cast<size_t>(FArea.Width()) + static_cast<size_t>(x - FArea.Left);
      if (at >= FBits.size() || FBits[at]) return false;
      FBits[at] = true;
      return true;
    }
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    const auto [it, fresh] = FHitOf.try_emplace(key, SIZE_MAX);
    hit = &it->second;
    return fresh;
  }

 private:
  TBox FArea;
  bool FHits;
  std::vector<bool> FBits;
  std::unordered_map<uint64_t, size_t> FHitOf;
};

// The markers of runs that ended well first, then divergences, then faults, so that none of
// those is hidden; within each, group by group. Markers of one group and state are one colour
// and shape, so their union does not depend on their order: one drawn again on the same pixels
// is left out, its hit handed to the later point.
void DrawMarkers(Canvas& canvas, const TScatterPlot& plot, const TSurvey& survey, const TPanelAxes& axes,
                 const TBox& area, std::vector<TPlotHit>& hits) {
  const uint16_t groups = survey.Groups;
  TDrawnMarkers drawn(area, plot.Hits);
  for (TRunState pass : {TRunState::Ok, TRunState::Diverged, TRunState::Fault}) {
    for (uint16_t g = 0; g < groups; ++g) {
      drawn.Clear();
      ForEachPoint(plot, [&](const TScatterPoint& p) {
        if (p.State != pass || p.Group != g || !Drawn(plot, p)) return;
        const TMarkerAt at = MarkerOf(p, axes, area);
        size_t* hit = nullptr;
        const bool fresh = drawn.Fresh(at.X, at.Y, hit);
        if (fresh) DrawRunMarker(canvas, at.X, at.Y, p.State, GroupColour(g));
        if (hit == nullptr || p.Run == kNoRun) return;
        if (*hit != SIZE_MAX) {
          hits[*hit].Run = p.Run;  // the same pixels: the later point is on top
          return;
        }
        constexpr int r = kMarkerRadius;
        *hit = hits.size();
        hits.push_back({TBox{at.X - r, at.Y - r, at.X + r + 1, at.Y + r + 1}, p.Run});
      });
    }
  }
}

bool Overlap(const TBox& a, const TBox& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Each label beside its point: to its right where there is room, else to its left; where that
// would cover a label already placed or another labelled point's marker (two fields of a Morris
// screening with about the same effects), above or below it, on either side. Where no place is
// free the label takes the first that stays inside, as before.
void DrawLabels(Canvas& canvas, const TScatterPlot& plot, const TPanelAxes& axes, const TBox& area, int text_height) {
  canvas.SetFontSize(kLabelPoints);
  canvas.SetFontColor(kPlotText);
  canvas.SetBrushColor(kPlotBackground);
  constexpr int r = kMarkerRadius;
  struct TPlaced {
    const TScatterLabel* Label;
    TMarkerAt At;
  };
  std::vector<TPlaced> labelled;
  for (const TScatterLabel& label : plot.Labels) {
    if (label.Point >= plot.Points.size() || label.Text.empty()) continue;
    const TScatterPoint& p = plot.Points[label.Point];
    if (!Drawn(plot, p)) continue;
    labelled.push_back({&label, MarkerOf(p, axes, area)});
  }
  std::vector<TBox> taken;  // the labels placed so far
  const TBox inside{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1};
  for (const TPlaced& placed : labelled) {
    const TMarkerAt at = placed.At;
    const std::string& text = placed.Label->Text;
    const int width = TextWidth(text, kLabelPoints);
    const int right = at.X + r + kLabelGap, left = at.X - r - kLabelGap - width;
    const int middle = at.Y - text_height / 2, above = at.Y - r - 1 - text_height, below = at.Y + r + 2;
    // Beside the point, then a line above or below it on either side, then two lines.
    const std::pair<int, int> candidates[] = {
        {right, middle},
        {left, middle},
        {right, above},
        {left, above},
        {right, below},
        {left, below},
        {at.X - width / 2, above},
        {at.X - width / 2, below},
        {right, above - text_height},
        {left, above - text_height},
        {right, below + text_height},
        {left, below + text_height},
    };
    // Kept inside vertically as a point at the plot's top or bottom edge needs.
    const int lowest = std::max(inside.Bottom - text_height, inside.Top);
    const auto box_at = [&](std::pair<int, int> c) {
      const int top = std::clamp(c.second, inside.Top, lowest);
      return TBox{c.first, top, c.first + width, top + text_height};
    };
    const auto within = [&](const TBox& b) {
      return b.Left >= inside.Left && b.Right <= inside.Right && b.Top >= inside.Top && b.Bottom <= inside.Bottom;
    };
    const auto clear_of_labels = [&](const TBox& b) {
      return std::none_of(taken.begin(), taken.end(), [&](const TBox& t) { return Overlap(b, t); });
    };
    const auto clear_of_markers = [&](const TBox& b) {
      return std::none_of(labelled.begin(), labelled.end(), [&](const TPlaced& other) {
        return &other != &placed &&
               Overlap(b, TBox{other.At.X - r, other.At.Y - r, other.At.X + r + 1, other.At.Y + r + 1});
      });
    };
    // The first place clear of labels and markers; else clear of labels; else the first inside.
    std::optional<TBox> chosen, clear, first_inside;
    for (const std::pair<int, int>& c : candidates) {
      const TBox b = box_at(c);
      if (!within(b)) continue;
      if (!first_inside) first_inside = b;
      if (!clear_of_labels(b)) continue;
      if (!clear) clear = b;
      if (clear_of_markers(b)) {
        chosen = b;
        break;
      }
    }
    if (!chosen) chosen = clear ? clear : first_inside;
    if (!chosen) {
      // Wider or taller than the room: beside the point, kept at the plot's left.
      chosen = TBox{std::max(right + width > inside.Right ? left : right, inside.Left),
                    std::clamp(middle, inside.Top, lowest), 0, 0};
    }
    taken.push_back({chosen->Left, chosen->Top, chosen->Left + width, chosen->Top + text_height});
    DrawTextTo(canvas, chosen->Left, chosen->Top, text, kLabelPoints, area.Right - 1);
  }
}

// One plot in `box`; `shared` is the y range of every panel, or null for the plot's own; a
// panel of a picture with one legend for all (`own_legend` false) draws none.
void PaintPanel(Canvas& canvas, const TBox& box, const TScatterPlot& plot, const TSurvey& survey, const TRange* shared,
                bool own_legend, std::vector<TPlotHit>& hits) {
  if (!survey.AnythingToDraw(plot)) {
    DrawNoData(canvas, box, plot.Title, plot.NoData);
    return;
  }
  TScatterLegend needs;
  if (own_legend) needs.Add(plot, survey);
  const TLegend legend = needs.Legend();

  TPageLayout page = LayoutPage(canvas, box, plot.Title, legend);
  DrawPageBackground(canvas, page, plot.Title);
  if (!page.Usable()) return;

  // y first: its labels set the left margin.
  TRange y_range = shared != nullptr ? *shared : survey.Y;
  if (y_range.Empty()) y_range.Add(plot.Y.Scale == TAxisScale::Log ? 1.0L : 0.0L);  // markers on the x axis only
  TPanelAxes axes;
  axes.Y = TAxisMap{TScale(y_range, kYPad), page.Plot.Bottom - 1, page.Plot.Top};
  const TTickSet y_ticks = ChooseTicks(axes.Y, page.YLabelRoom(), kMinYTickSpacing);
  page.Plot.Left = box.Left + kPad + MaxLabelWidth(y_ticks) + kTickLength + 2;
  page.Plot.Right = box.Right - 2 * kPad;
  if (!page.Usable()) return;

  axes.Category = plot.X.Scale == TAxisScale::Category;
  axes.X = TAxisMap{TScale(survey.X, axes.Category ? 0 : kXPad), page.Plot.Left, page.Plot.Right - 1};
  TTickSet x_ticks;
  std::vector<long double> centres;
  std::vector<std::string_view> names;
  int stride = 0;
  if (axes.Category) {
    for (size_t k = 0; k < plot.X.Categories.size(); ++k) {
      centres.push_back(axes.X.Pixel(static_cast<long double>(k)));
      names.push_back(plot.X.Categories[k]);
    }
    axes.Slot = centres.size() > 1 ? centres[1] - centres[0] : page.Plot.Width();
    stride = LabelStride(centres, names, page.XLabelRoom());
  } else {
    x_ticks = ChooseTicks(axes.X, page.XLabelRoom(), kMinXTickSpacing);
    DrawXGrid(canvas, axes.X, x_ticks, page.Plot);
  }
  DrawYGrid(canvas, axes.Y, y_ticks, page.Plot);
  DrawBands(canvas, plot, axes, page.Plot);
  DrawPaths(canvas, plot, axes, page.Plot);
  DrawMarkers(canvas, plot, survey, axes, page.Plot, hits);
  DrawTrend(canvas, plot, survey, axes, page.Plot);  // over the points, which may hide much
  DrawLabels(canvas, plot, axes, page.Plot, page.LabelHeight);

  DrawFrame(canvas, page.Plot);
  if (axes.Category) {
    DrawCategoryXLabels(canvas, page, centres, names, stride);
  } else {
    DrawXTicks(canvas, page, axes.X, x_ticks);
  }
  DrawYTicks(canvas, page, axes.Y, y_ticks);
  DrawAxisTitle(canvas, box.Left + kPad, page.AxisTitleTop, box.Right - kPad, plot.Y.Title);
  DrawXTitle(canvas, page, plot.X.Title);
  legend.Draw(canvas, page.Legend, page.LabelHeight);
}

}  // namespace

std::optional<TTrendLine> FitTrend(std::span<const TScatterPoint> points, TAxisScale x_scale, TAxisScale y_scale) {
  TTrendSums sums(x_scale, y_scale);
  for (const TScatterPoint& p : points) sums.Add(p);
  return sums.Line();
}

std::vector<TPlotHit> PaintScatterPlot(Canvas& canvas, const TScatterPlot& plot) {
  std::vector<TPlotHit> hits;
  PaintPanel(canvas, CanvasBox(canvas), plot, TSurvey(plot), nullptr, true, hits);
  return hits;
}

std::vector<TPlotHit> PaintScatterPlots(Canvas& canvas, std::string_view title, std::span<const TScatterPlot> plots,
                                        TPanelRange y_range) {
  const TBox whole = CanvasBox(canvas);
  std::vector<TPlotHit> hits;
  if (plots.empty()) {
    DrawNoData(canvas, whole, title);
    return hits;
  }
  // One legend for all panels and, for one quantity, one range, so that they line up and read
  // alike.
  TRange shared(plots[0].Y.Scale == TAxisScale::Log);
  TScatterLegend needs;
  std::vector<TSurvey> surveys;
  surveys.reserve(plots.size());
  for (const TScatterPlot& plot : plots) {
    const TSurvey& survey = surveys.emplace_back(plot);
    shared.Add(survey.Y);
    needs.Add(plot, survey);
  }
  const TLegend legend = needs.Legend();
  const TPageLayout page = LayoutPage(canvas, whole, title, legend);
  DrawPageBackground(canvas, page, title);
  const int top = page.AxisTitleTop;
  const int bottom = legend.Empty() ? whole.Bottom : page.Legend.Top - kPad;
  if (bottom - top < 4 * page.LabelHeight) return hits;
  const int count = static_cast<int>(std::min<size_t>(plots.size(), 1000));
  const TBox area{whole.Left, top, whole.Right, bottom};
  for (int i = 0; i < count; ++i) {
    PaintPanel(canvas, PanelBox(area, i, count), plots[static_cast<size_t>(i)], surveys[static_cast<size_t>(i)],
               y_range == TPanelRange::Shared ? &shared : nullptr, false, hits);
  }
  legend.Draw(canvas, page.Legend, page.LabelHeight);
  return hits;
}
