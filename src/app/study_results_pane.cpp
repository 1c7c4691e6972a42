/*
 * Lays out a study's results: the metric choice, two plots, a table of sensitivity indices, the
 * table of runs and the export buttons. Rows live in the results model, and the run table shows
 * them through a sorting proxy, so a row number from the view has to be mapped before it names a
 * run. The owner fills the model and calls rowAdded() and studyEnded() to bring the views up to
 * date. The buttons only emit requests, and their enabled state changes when setButtons() is
 * called.
 */
#include "study_results_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <QVBoxLayout>

#include "metric_table.h"
#include "study_plot_view.h"
#include "study_results_model.h"

namespace {

// The largest side of an exported PNG: 10000 x 10000 pixels are 400 MB of image.
constexpr int kMaxPngSide = 10000;

}  // namespace

StudyResultsPane::StudyResultsPane(QWidget* parent) : QWidget(parent) {
  // The model keeps run order and the proxy holds the sorted view, so sorting the table never
  // disturbs the plots' data.
  FResults = new StudyResultsModel(this);
  FSorted = new StudySortProxy(this);
  FSorted->setSourceModel(FResults);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Metric"), this));
  FMetric = new QComboBox(this);
  FMetric->setObjectName(QStringLiteral("Metric"));
  for (const TMetricSpec& metric : MetricTable()) FMetric->addItem(QString::fromUtf8(metric.Name));
  // Chosen before the connection below is made, so building the pane emits no metricChanged().
  FMetric->setCurrentText(QStringLiteral("rms_error"));
  top->addWidget(FMetric);
  top->addStretch(1);
  FTraceNote = new QLabel(this);
  FTraceNote->setObjectName(QStringLiteral("TraceNote"));
  top->addWidget(FTraceNote);
  FDifference = new QCheckBox(tr("Traces as the difference to it"), this);
  FDifference->setObjectName(QStringLiteral("Difference"));
  top->addWidget(FDifference);
  column->addLayout(top);

  auto* plots = new QSplitter(Qt::Horizontal, this);
  FPlot = new StudyPlotView(plots);
  FPlot->setObjectName(QStringLiteral("Plot"));
  FOverlay = new StudyPlotView(plots);
  FOverlay->setObjectName(QStringLiteral("Overlay"));
  plots->addWidget(FPlot);
  plots->addWidget(FOverlay);
  plots->setStretchFactor(0, 3);
  plots->setStretchFactor(1, 2);
  // update() only asks for a repaint, so the plot's painter has to read the chosen metric each
  // time it draws.
  connect(FMetric, &QComboBox::currentIndexChanged, this, [this] {
    FPlot->update();
    emit metricChanged();
  });
  connect(FDifference, &QCheckBox::toggled, this, [this] { FOverlay->update(); });

  FTable = new QTableView(this);
  FTable->setObjectName(QStringLiteral("Table"));
  // setModel gives the view a new selection model, so the connection to selectionChanged has to
  // come after it.
  FTable->setModel(FSorted);
  FTable->setSortingEnabled(true);
  // Enabling sorting sorts at once by the header's current column; column -1 afterwards puts the
  // proxy back in source order.
  FTable->sortByColumn(-1, Qt::AscendingOrder);  // run order until a header is clicked
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->verticalHeader()->hide();
  FTable->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  // Room for ten digits and a point's worth of text until rowAdded() fits the columns to the first
  // row.
  FTable->horizontalHeader()->setDefaultSectionSize(
      QFontMetrics(font()).horizontalAdvance(QStringLiteral("0.00000000")));
  FTable->setWordWrap(false);
  connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, &StudyResultsPane::selectionChanged);

  FIndicesBox = new QWidget(this);
  auto* indices = new QVBoxLayout(FIndicesBox);
  indices->setContentsMargins(0, 0, 0, 0);
  FIndicesHeading = new QLabel(FIndicesBox);
  FIndicesHeading->setObjectName(QStringLiteral("IndicesHeading"));
  FIndicesHeading->setWordWrap(true);
  FIndices = new QTableWidget(FIndicesBox);
  FIndices->setObjectName(QStringLiteral("Indices"));
  FIndices->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FIndices->verticalHeader()->hide();
  FIndices->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  indices->addWidget(FIndicesHeading);
  indices->addWidget(FIndices, 1);
  // Hidden until showIndices() has something to show, as a plain grid has no indices.
  FIndicesBox->hide();

  auto* vertical = FVertical = new QSplitter(Qt::Vertical, this);
  // showIndices() counts on this order: 0 the plots, 1 the indices, 2 the runs' table.
  vertical->addWidget(plots);
  vertical->addWidget(FIndicesBox);
  vertical->addWidget(FTable);
  vertical->setStretchFactor(0, 3);
  vertical->setStretchFactor(1, 0);
  vertical->setStretchFactor(2, 2);
  // The indices start without height; showIndices() takes it from the plots' 420.
  vertical->setSizes({420, 0, 260});
  // The user can shrink the runs' table but not drag it shut.
  vertical->setCollapsible(2, false);
  column->addWidget(vertical, 1);

  auto* buttons = new QHBoxLayout;
  FApply = new QPushButton(tr("Apply to panel"), this);
  FApply->setObjectName(QStringLiteral("Apply"));
  FApply->setToolTip(tr("Types the selected run's values into the main window's fields"));
  FSaveCsv = new QPushButton(tr("Save results as CSV\u2026"), this);
  FSaveSvg = new QPushButton(tr("Save plot as SVG\u2026"), this);
  FSavePng = new QPushButton(tr("Save plot as PNG\u2026"), this);
  FSaveStudy = new QPushButton(tr("Save as study file\u2026"), this);
  FSaveCsv->setObjectName(QStringLiteral("SaveCsv"));
  FSaveSvg->setObjectName(QStringLiteral("SaveSvg"));
  FSavePng->setObjectName(QStringLiteral("SavePng"));
  FSaveStudy->setObjectName(QStringLiteral("SaveStudy"));
  FSaveStudy->setToolTip(tr("Writes the study of these settings, which vanesim-cli study runs to the same rows"));
  connect(FApply, &QPushButton::clicked, this, &StudyResultsPane::applyRequested);
  connect(FSaveCsv, &QPushButton::clicked, this, &StudyResultsPane::saveCsvRequested);
  connect(FSaveSvg, &QPushButton::clicked, this, &StudyResultsPane::saveSvgRequested);
  connect(FSavePng, &QPushButton::clicked, this, &StudyResultsPane::savePngRequested);
  connect(FSaveStudy, &QPushButton::clicked, this, &StudyResultsPane::saveStudyRequested);
  // The PNG's size: as shown, or a width and height of the user's, for a paper or a slide.
  FPngWidth = new QSpinBox(this);
  FPngHeight = new QSpinBox(this);
  FPngWidth->setObjectName(QStringLiteral("PngWidth"));
  FPngHeight->setObjectName(QStringLiteral("PngHeight"));
  for (QSpinBox* side : {FPngWidth, FPngHeight}) {
    // 0 is the lowest value and so the one the special text "as shown" replaces; it is not a size
    // to draw at.
    side->setRange(0, kMaxPngSide);
    side->setSingleStep(100);
    side->setSpecialValueText(tr("as shown"));
    side->setToolTip(
        tr("The size in pixels \"Save plot as PNG\u2026\" draws the plot at; \"as shown\" takes the "
           "plot's own"));
  }
  buttons->addWidget(FApply);
  buttons->addStretch(1);
  for (QPushButton* b : {FSaveCsv, FSaveSvg, FSavePng, FSaveStudy}) buttons->addWidget(b);
  column->addLayout(buttons);
  auto* sizes = new QHBoxLayout;
  auto* sizeLabel = new QLabel(tr("PNG size"), this);
  sizeLabel->setBuddy(FPngWidth);
  // What made the rows, as the CSV's provenance says it, selectable so that a hash can be copied.
  FProvenance = new QLabel(this);
  FProvenance->setObjectName(QStringLiteral("Provenance"));
  FProvenance->setTextInteractionFlags(Qt::TextSelectableByMouse);
  sizes->addWidget(FProvenance);
  sizes->addStretch(1);
  sizes->addWidget(sizeLabel);
  sizes->addWidget(FPngWidth);
  sizes->addWidget(new QLabel(QStringLiteral("\u00D7"), this));
  sizes->addWidget(FPngHeight);
  column->addLayout(sizes);
}

QString StudyResultsPane::metricName() const { return FMetric->currentText(); }

bool StudyResultsPane::tracesAsDifference() const { return FDifference->isChecked(); }

void StudyResultsPane::setTraceNote(const QString& text) { FTraceNote->setText(text); }

// The view's row is one of the proxy's: with run 7 sorted to the top, row 0 maps back to source
// row 7. No selection gives no run.
std::optional<quint64> StudyResultsPane::selectedRun() const {
  const QModelIndexList rows = FTable->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return FResults->runOfRow(FSorted->mapToSource(rows.first()).row());
}

// The way back, from a run to its place in the sorted view; a run without a row changes nothing.
// The selection is set first, and the current cell then moves with NoUpdate so that it does not
// alter it, while the arrow keys go on from there.
void StudyResultsPane::selectRun(quint64 run) {
  const std::optional<int> row = FResults->rowOfRun(run);
  if (!row) return;
  const QModelIndex at = FSorted->mapFromSource(FResults->index(*row, 0));
  FTable->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FTable->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
  FTable->scrollTo(at);
}

// Columns are fitted at the first row only, since measuring them again for each run would slow a
// long study; studyEnded() fits them once more to all the rows.
void StudyResultsPane::rowAdded() {
  if (FResults->rowCount() == 1) FTable->resizeColumnsToContents();
  FPlot->update();
}

void StudyResultsPane::studyEnded() {
  FPlot->update();
  FTable->resizeColumnsToContents();
}

// The first record holds the column headings and the rest are the rows. The old items go first, so
// a smaller table leaves none behind.
void StudyResultsPane::showIndices(const QString& heading, const std::vector<std::vector<std::string>>& cells) {
  FIndicesHeading->setText(heading);
  FIndices->clear();
  // Four records make three rows. No records make 0 and not -1.
  const int rows = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
  int columns = 0;
  // The longest record sets the width, so a short one leaves empty cells at its end.
  for (const auto& row : cells) columns = std::max(columns, static_cast<int>(row.size()));
  FIndices->setRowCount(rows);
  FIndices->setColumnCount(columns);
  for (size_t r = 0; r < cells.size(); ++r) {
    for (size_t c = 0; c < cells[r].size(); ++c) {
      const QString text = QString::fromStdString(cells[r][c]);
      // Headings go to the header, which is why the rows below are placed one higher than their
      // record.
      if (r == 0) {
        FIndices->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(text));
        continue;
      }
      auto* item = new QTableWidgetItem(text);
      // The first column stays left-aligned as the row's label; the others line up as figures.
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      FIndices->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
    }
  }
  // Without rows the heading stands alone, for example to say why there are no indices.
  FIndices->setVisible(rows > 0);
  FIndices->resizeColumnsToContents();
  // As tall as its rows, so that the runs' table below keeps its room.
  const int height = FIndices->horizontalHeader()->sizeHint().height() +
                     rows * FIndices->verticalHeader()->defaultSectionSize() + 2 * FIndices->frameWidth() + 2;
  // A header of 24, three rows of 20 and a frame of 1 make 24 + 60 + 2 + 2 = 88 pixels.
  FIndices->setFixedHeight(height);
  // Two lines for the wrapped heading, the table and some spacing: with a font height of 16, 32 +
  // 88 + 8 = 128.
  const int box = 2 * FIndicesHeading->fontMetrics().height() + height + 8;
  FIndicesBox->setMaximumHeight(box);
  FIndicesBox->show();
  // Its room comes from the plots, the runs' table keeping its own.
  QList<int> sizes = FVertical->sizes();
  // From 420, 0 and 260 a box of 128 makes 292, 128 and 260. A pane that is already tall enough is
  // left as it is, and the plots never go below 0.
  if (sizes.size() == 3 && sizes[1] < box) {
    sizes[0] = std::max(0, sizes[0] - (box - sizes[1]));
    sizes[1] = box;
    FVertical->setSizes(sizes);
  }
}

// The splitter hands the room back to the panes still shown; the cells stay until the next
// showIndices().
void StudyResultsPane::hideIndices() { FIndicesBox->hide(); }

// Apply depends on the selection and not on the arguments, so this has to be called again when the
// selection changes, even if neither argument did.
void StudyResultsPane::setButtons(bool rows, bool studyFile) {
  FApply->setEnabled(selectedRun().has_value());
  FSaveCsv->setEnabled(rows);
  FSaveSvg->setEnabled(rows);
  FSavePng->setEnabled(rows);
  FSaveStudy->setEnabled(studyFile);
}

// A side of 0 stands for "as shown". Each side is set on its own, so one can be 0 while the other
// is not.
QSize StudyResultsPane::pngSize() const { return QSize(FPngWidth->value(), FPngHeight->value()); }

// The label shows the short line and the hint the whole text; provenance() gives back the short
// one.
void StudyResultsPane::setProvenance(const QString& line, const QString& whole) {
  FProvenance->setText(line);
  FProvenance->setToolTip(whole);
}

QString StudyResultsPane::provenance() const { return FProvenance->text(); }

void StudyResultsPane::setSaveFileText(const QString& text) { FSaveStudy->setText(text); }

// Follows the layout from top to bottom: the metric row, the runs' table, the buttons, then the
// PNG size. The indices table is not in it.
QList<QWidget*> StudyResultsPane::tabOrder() const {
  return {FMetric, FDifference, FTable, FApply, FSaveCsv, FSaveSvg, FSavePng, FSaveStudy, FPngWidth, FPngHeight};
}
