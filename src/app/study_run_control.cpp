/*
 * Lays out the run count, the two buttons, the workers' spin box and the progress bar, and turns
 * plain numbers into their texts. Clicks leave as signals and change nothing here; the owner
 * answers through setButtons() and the show methods. For each study showStarted() has to come
 * first, because it starts the clock and stores the count words that showProgress() and
 * showFinished() read. The bar takes ints, so 64-bit counts are clamped for it while the texts
 * keep the full numbers.
 */
#include "study_run_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <thread>

#include "study_runner.h"
#include "study_texts.h"

StudyRunControl::StudyRunControl(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  FRunCount = new QLabel(this);
  FRunCount->setObjectName(QStringLiteral("RunCount"));
  FRunCount->setWordWrap(true);
  column->addWidget(FRunCount);

  auto* buttons = new QHBoxLayout;
  FRun = new QPushButton(tr("Run"), this);
  FRun->setObjectName(QStringLiteral("Run"));
  FRun->setDefault(true);
  FCancel = new QPushButton(tr("Cancel"), this);
  FCancel->setObjectName(QStringLiteral("Cancel"));
  FCancel->setToolTip(tr("Stops the runs under way and keeps every run finished before them"));
  connect(FRun, &QPushButton::clicked, this, &StudyRunControl::runRequested);
  connect(FCancel, &QPushButton::clicked, this, &StudyRunControl::cancelRequested);
  FWorkers = new QSpinBox(this);
  FWorkers->setObjectName(QStringLiteral("Workers"));
  // hardware_concurrency() may return 0 when the number is unknown; the outer max then gives 1..1
  // instead of an upper end of 0.
  FWorkers->setRange(1, std::max(static_cast<int>(std::thread::hardware_concurrency()), 1));
  FWorkers->setValue(StudyRunner::defaultWorkers());
  FWorkers->setToolTip(
      tr("The runs side by side; the rows do not depend on it. At first one core is left to the "
         "main window, whose timer keeps its pace"));
  auto* workersLabel = new QLabel(tr("Workers"), this);
  workersLabel->setBuddy(FWorkers);
  buttons->addWidget(FRun);
  buttons->addWidget(FCancel);
  buttons->addStretch(1);
  buttons->addWidget(workersLabel);
  buttons->addWidget(FWorkers);
  column->addLayout(buttons);
  FProgress = new QProgressBar(this);
  FProgress->setObjectName(QStringLiteral("Progress"));
  FProgress->setRange(0, 1);
  FProgress->setValue(0);
  FProgressText = new QLabel(this);
  FProgressText->setObjectName(QStringLiteral("ProgressText"));
  column->addWidget(FProgress);
  column->addWidget(FProgressText);
}

int StudyRunControl::workers() const { return FWorkers->value(); }

QList<QWidget*> StudyRunControl::tabOrder() const { return {FRun, FCancel, FWorkers}; }

void StudyRunControl::showPlanned(uint64_t runs) {
  FRunCount->setStyleSheet(QString());
  FRunCount->setText(Counted(runs, "run", "runs"));
}

void StudyRunControl::showPlannedText(const QString& text) {
  FRunCount->setStyleSheet(QString());
  FRunCount->setText(text);
}

// The red stays until showPlanned() or showPlannedText() clears the style sheet, which is why both
// do so before setting their text.
void StudyRunControl::showProblem(const QString& text) {
  FRunCount->setStyleSheet(QStringLiteral("color: #b00000"));
  FRunCount->setText(text);
}

void StudyRunControl::setButtons(bool running, bool runnable) {
  FRun->setEnabled(!running && runnable);
  FCancel->setEnabled(running);
}

// Only the pointers `one` and `many` are kept, so the strings must outlive the study's last
// message; literals do.
void StudyRunControl::showStarted(uint64_t total, const char* one, const char* many) {
  FOne = one;
  FMany = many;
  FProgress->setRange(0, static_cast<int>(std::min<uint64_t>(total, INT32_MAX)));
  FProgress->setValue(0);
  FProgressText->setText(tr("Starting %1\u2026").arg(Counted(total, FOne, FMany)));
  FClock.start();
}

// What is left is estimated from the mean time per finished run: 12 of 25 after 3.1 s gives 3.1 /
// 12 * 13, about 3.4 s. `done` must not exceed `total`, or the unsigned difference wraps.
void StudyRunControl::showProgress(uint64_t done, uint64_t total, bool running) {
  // A tune may end below its budget: its total is what it evaluated.
  FProgress->setMaximum(static_cast<int>(std::min<uint64_t>(total, INT32_MAX)));
  // Set after the maximum, because a QProgressBar ignores a value outside its range.
  FProgress->setValue(static_cast<int>(std::min<uint64_t>(done, INT32_MAX)));
  if (!running) return;
  const double elapsed = static_cast<double>(FClock.elapsed()) / 1000.0;
  // With no run finished there is no mean yet, and the division would be by zero.
  const QString left = done > 0 ? Duration(elapsed / static_cast<double>(done) * static_cast<double>(total - done))
                                : QStringLiteral("?");
  FProgressText->setText(tr("%1 of %2 %3, %4 so far, about %5 left")
                             .arg(done)
                             .arg(total)
                             .arg(QString::fromUtf8(FMany), Duration(elapsed), left));
}

void StudyRunControl::showCancelling() { FProgressText->setText(tr("Cancelling: stopping the runs under way\u2026")); }

// An error is reported ahead of a cancel when both are given. Only those two texts set `delivered`
// against `total`; a study that ran through names just what was delivered.
void StudyRunControl::showFinished(uint64_t delivered, uint64_t total, bool cancelled, const QString& error) {
  const QString took = Duration(static_cast<double>(FClock.elapsed()) / 1000.0);
  if (!error.isEmpty()) {
    FProgressText->setText(
        tr("Stopped after %1 of %2 %3: %4").arg(delivered).arg(total).arg(QString::fromUtf8(FMany), error));
  } else if (cancelled) {
    FProgressText->setText(tr("Cancelled: %1 of %2 %3 kept (%4); the runs under way were stopped")
                               .arg(delivered)
                               .arg(total)
                               .arg(QString::fromUtf8(FMany), took));
  } else {
    FProgressText->setText(tr("%1 in %2").arg(Counted(delivered, FOne, FMany), took));
  }
}
