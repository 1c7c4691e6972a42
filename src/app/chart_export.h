#pragma once
// The chart's context menu: the picture as PNG, SVG or on the clipboard, and the sample history
// as CSV. Every picture is the model's PaintCopy, drawn from a copy of the history (a paint
// applies the wrap rule and may empty it) under the model's fault wrapper; a failed write names
// the file and the reason and loses nothing.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

#include "file_dialogs.h"
#include <string>

class QAction;
class PaintBox;
class TForm1;

class ChartExport : public QObject {
  Q_OBJECT
 public:
  using AskFileName = TAskSaveFile;
  using ShowFailure = TShowFailure;
  // Reports what escapes the model's own fault wrapper while copying the chart.
  using ReportFault = std::function<void(const std::string& message)>;

  ChartExport(TForm1& model, PaintBox& box, ReportFault reportFault);

  void setAskFileName(AskFileName ask) { FAsk = std::move(ask); }
  void setShowFailure(ShowFailure show) { FShowFailure = std::move(show); }

  // The chart as the box would show it now, drawn from a copy of the history. A fault in the
  // drawing goes to the model's OnError and leaves the picture as far as it got.
  QImage renderImage() const;

  // The actions; each returns true when something was written.
  bool savePng(const QString& path);
  bool saveSvg(const QString& path);
  bool exportCsv(const QString& path);
  void copyChart();

  QAction* savePngAction() const { return FSavePng; }
  QAction* saveSvgAction() const { return FSaveSvg; }
  QAction* exportCsvAction() const { return FExportCsv; }
  QAction* copyAction() const { return FCopy; }

 private:
  void askAndRun(const QString& caption, const QString& filter, const QString& suffix,
                 bool (ChartExport::*save)(const QString&));
  void failed(const QString& path, const QString& reason);

  TForm1& FModel;
  PaintBox& FBox;
  ReportFault FReportFault;
  AskFileName FAsk;
  ShowFailure FShowFailure;
  QAction* FSavePng;
  QAction* FSaveSvg;
  QAction* FExportCsv;
  QAction* FCopy;
};
