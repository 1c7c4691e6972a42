/*
 * Gives the chart's box a context menu and shortcuts to save the chart, export its samples and
 * copy its picture. Each save action asks for a path and passes it to one of the bool methods,
 * which work from the model as it is at that moment. Their failures go through `failed` to the
 * FShowFailure callback, while copying, which has no path, reports through FReportFault.
 */
#include "chart_export.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>

#include "form1.h"
#include "full_stop.h"
#include "paint_box.h"
#include "samples_csv.h"
#include "svg_canvas.h"
#include "widget_picture.h"

namespace {

// The box owns the action as its parent and also lists it, which puts it in the box's menu and
// ties its shortcut to the box's focus.
QAction* MakeAction(PaintBox& box, const QString& text, const QKeySequence& shortcut) {
  auto* action = new QAction(text, &box);
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    // Only while the chart has the focus: the panel's fields keep their own Ctrl+C.
    action->setShortcutContext(Qt::WidgetShortcut);
  }
  box.addAction(action);
  return action;
}

}  // namespace

// As a child of the box this object is deleted with it. The model is held by reference and must
// outlive any use of the actions.
ChartExport::ChartExport(TForm1& model, PaintBox& box, ReportFault reportFault)
    : QObject(&box), FModel(model), FBox(box), FReportFault(std::move(reportFault)) {
  FAsk = [this](const QString& caption, const QString& filter, const QString& suffix) {
    return AskSaveFile(&FBox, caption, filter, suffix);
  };
  FShowFailure = [this](const QString& title, const QString& message) {
    QMessageBox::warning(FBox.window(), title, message);
  };

  FSavePng = MakeAction(box, tr("Save chart as PNG\u2026"), QKeySequence::Save);
  FSaveSvg = MakeAction(box, tr("Save chart as SVG\u2026"), QKeySequence());
  FExportCsv = MakeAction(box, tr("Export samples as CSV\u2026"), QKeySequence());
  FCopy = MakeAction(box, tr("Copy chart"), QKeySequence::Copy);
  // Qt builds this menu from the box's own actions, in the order they were added above.
  box.setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(FSavePng, &QAction::triggered, this, [this] {
    askAndRun(tr("Save chart as PNG"), tr("PNG images (*.png)"), QStringLiteral("png"), &ChartExport::savePng);
  });
  connect(FSaveSvg, &QAction::triggered, this, [this] {
    askAndRun(tr("Save chart as SVG"), tr("SVG images (*.svg)"), QStringLiteral("svg"), &ChartExport::saveSvg);
  });
  connect(FExportCsv, &QAction::triggered, this, [this] {
    askAndRun(tr("Export samples as CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"), &ChartExport::exportCsv);
  });
  connect(FCopy, &QAction::triggered, this, [this] { copyChart(); });
}

QImage ChartExport::renderImage() const {
  // The PNG file and the clipboard share this picture, which the model paints anew.
  return RenderLikeScreen(FBox, FBox.brushColor(), [this](Canvas& canvas) { FModel.PaintCopy(canvas); });
}

bool ChartExport::savePng(const QString& path) {
  // A value here is the reason for a failure; an empty optional means the file was written.
  if (const std::optional<QString> reason = WritePng(path, renderImage())) {
    failed(path, *reason);
    return false;
  }
  return true;
}

bool ChartExport::saveSvg(const QString& path) {
  SvgCanvas canvas(FBox.width(), FBox.height(), ToTColor(FBox.brushColor()));
  // Text measured as the box and the PNG measure it, so that the lines placed by their text
  // height stand where they stand on screen.
  MeasureTextLike(canvas, FBox);
  FModel.PaintCopy(canvas);
  // encodeName gives the path in the bytes the file system uses, so names beyond ASCII survive the
  // step to std::string.
  if (const std::optional<TIoError> error = canvas.WriteFile(QFile::encodeName(path).toStdString())) {
    failed(path, QString::fromStdString(error->Reason));
    return false;
  }
  return true;
}

bool ChartExport::exportCsv(const QString& path) {
  if (const std::optional<TIoError> error =
          WriteSamplesCsvFile(QFile::encodeName(path).toStdString(), FModel.Samples())) {
    failed(path, QString::fromStdString(error->Reason));
    return false;
  }
  return true;
}

void ChartExport::copyChart() {
  try {
    QApplication::clipboard()->setImage(renderImage());
  } catch (const std::exception& error) {
    // What the model's wrapper lets through (no memory for the copy): no exception crosses
    // the event loop.
    if (FReportFault) FReportFault(WithFullStop(error.what()));
  }
}

void ChartExport::askAndRun(const QString& caption, const QString& filter, const QString& suffix,
                            bool (ChartExport::*save)(const QString&)) {
  // `save` is a member pointer, so the three save actions share this path and differ only in texts
  // and method.
  AskAndSave(
      FAsk, caption, filter, suffix, [&](const QString& path) { return (this->*save)(path); },
      [this](const QString& path, const QString& reason) { failed(path, reason); });
}

void ChartExport::failed(const QString& path, const QString& reason) {
  // Without a callback the failure is told only by the false that the save methods return.
  if (FShowFailure) {
    FShowFailure(QApplication::applicationDisplayName(), WriteFailureText(path, reason));
  }
}
