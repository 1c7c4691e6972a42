// The study window's files: the rows as the CLI's CSV, the plot as SVG or PNG, and the study
// file of the settings. A failure names the file and the reason; nothing shown is lost.

#include <QFile>
#include <QImage>

#include "study_plot_view.h"
#include "study_results_model.h"
#include "study_results_pane.h"
#include "study_window.h"
#include "svg_canvas.h"
#include "text_file.h"
#include "widget_picture.h"

bool StudyWindow::saveCsv(const QString& path) {
  if (!writeBytes(path, results().csv().toStdString())) return false;
  // Beside the rows, what made them, as vanesim-cli writes it beside its CSV.
  const std::string file = QFile::encodeName(path).toStdString();
  if (const std::optional<TIoError> error = WriteProvenance(file, FShownProvenance)) {
    failed(QString::fromStdString(ProvenancePath(file)), QString::fromStdString(error->Reason));
    return false;
  }
  return true;
}

bool StudyWindow::saveStudyFile(const QString& path) {
  // The study the settings make (also one too large for the window), as Run would run it; when
  // they make none, the one whose rows are shown.
  const std::string text = tuning() ? tuneText() : studyText();
  return writeBytes(path, !text.empty() ? text : tuning() ? FTuneText : FShownText);
}

bool StudyWindow::savePlotSvg(const QString& path) {
  const StudyPlotView& plot = *plotView();
  SvgCanvas canvas(plot.width(), plot.height(), ToTColor(plot.brushColor()));
  // Text measured as the view and the PNG measure it.
  MeasureTextLike(canvas, plot);
  plot.paintOn(canvas);
  if (const std::optional<TIoError> error = canvas.WriteFile(QFile::encodeName(path).toStdString())) {
    failed(path, QString::fromStdString(error->Reason));
    return false;
  }
  return true;
}

namespace {

// A chosen size, each side of 0 taken from `shown`.
QSize OrShown(QSize chosen, QSize shown) {
  return {chosen.width() > 0 ? chosen.width() : shown.width(), chosen.height() > 0 ? chosen.height() : shown.height()};
}

}  // namespace

QImage StudyWindow::renderPlot(QSize size) const {
  const StudyPlotView& plot = *plotView();
  return RenderLikeScreen(
      plot, plot.brushColor(), [&plot](Canvas& canvas) { plot.paintOn(canvas); }, OrShown(size, plot.size()));
}

QSize StudyWindow::pngSize() const { return OrShown(FPane->pngSize(), plotView()->size()); }

bool StudyWindow::savePlotPng(const QString& path) {
  if (const std::optional<QString> reason = WritePng(path, renderPlot(pngSize()))) {
    failed(path, *reason);
    return false;
  }
  return true;
}

bool StudyWindow::writeBytes(const QString& path, std::string_view bytes) {
  if (const std::optional<TIoError> error = WriteTextFile(QFile::encodeName(path).toStdString(), bytes)) {
    failed(path, QString::fromStdString(error->Reason));
    return false;
  }
  return true;
}

void StudyWindow::askAndRun(const QString& caption, const QString& filter, const QString& suffix,
                            bool (StudyWindow::*save)(const QString&)) {
  AskAndSave(
      FAsk, caption, filter, suffix, [&](const QString& path) { return (this->*save)(path); },
      [this](const QString& path, const QString& reason) { failed(path, reason); });
}

void StudyWindow::failed(const QString& path, const QString& reason) {
  if (FShowFailure) FShowFailure(windowTitle(), WriteFailureText(path, reason));
}
