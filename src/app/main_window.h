#pragma once
// MainWindow, the main window (object name "Form1"): a view of the TForm1 presentation model. It
// builds the panel from the layout table and the model's panel table, mirrors every logical
// control both ways, wires each event to the handler the panel table names, delivers the timer's
// ticks, paints the chart and reports faults. It computes nothing itself.

#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "panel_table.h"
#include "change_signal.h"

class QAbstractButton;
class QAction;
class QFrame;
class QLineEdit;
class ChartExport;
class ErrorReporter;
class PaintBox;
class StudyWindow;
class TForm1;
class TimerBinding;
struct TLayoutRow;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  TForm1& model() { return *FModel; }
  ErrorReporter& errors() { return *FErrors; }
  ChartExport& chartExport() { return *FExport; }
  TimerBinding& timerBinding() { return *FTimer; }
  PaintBox* paintBox() const { return FPb; }
  QFrame* panel() const { return FPanel; }
  // The chart menu's "Parameter study…" (Ctrl+T), and its window once opened (else nullptr).
  QAction* studyAction() const { return FStudyAction; }
  StudyWindow* studyWindow() const { return FStudyWindow; }
  void showStudyWindow();

 signals:
  // "About" was clicked: the About window is to be shown and brought to the front.
  void aboutRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPanel();
  QWidget* buildControl(const TLayoutRow& row, QWidget* parent);
  QWidget* buildButton(const TLayoutRow& row, QWidget* parent);
  QLineEdit* buildField(const TLayoutRow& row, QWidget* parent);
  QWidget* buildSwitch(const TLayoutRow& row, QWidget* parent);
  QWidget* buildLabel(const TLayoutRow& row, QWidget* parent);
  void setTabOrders();
  void placeCentred();
  // Runs a view-side call of a handler; anything the model's own wrapper lets through is
  // reported here, so no exception ever reaches Qt's event loop.
  template <class Call>
  void run(Call&& call);
  // The same for a handler the user started with a click or a key.
  template <class Call>
  void act(Call&& call);
  // A click on the button runs this handler of the model.
  void onClick(QAbstractButton* button, THandler handler);

  // The model first, so that it outlives every member that reaches into it.
  std::unique_ptr<TForm1> FModel;
  std::unique_ptr<ErrorReporter> FErrors;
  QFrame* FPanel = nullptr;
  PaintBox* FPb = nullptr;
  TimerBinding* FTimer = nullptr;
  ChartExport* FExport = nullptr;
  QAction* FStudyAction = nullptr;
  StudyWindow* FStudyWindow = nullptr;                         // a child window, made when first asked for
  std::vector<std::pair<QObject*, TKeyHandler>> FKeyHandlers;  // the fields whose keys the model hears
  bool FPainting = false;                                      // a fault reported now comes from a paint of the chart
  // Last, so that they go first: once the window is being destroyed, no change in the model
  // reaches its widgets.
  std::vector<TConnection> FConnections;
};
