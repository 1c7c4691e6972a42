#pragma once
// Form1, the main window: a view of the TForm1 presentation model. It builds the panel from the
// layout table and the model's panel table, mirrors every logical control both ways, delivers
// the timer's ticks, paints the chart and reports faults. It computes nothing itself.

#include <QWidget>
#include <memory>

class QFrame;
class QLineEdit;
class ChartExport;
class ErrorReporter;
class PaintBox;
class TForm1;
class TimerBinding;
struct TLayoutRow;

class Form1 : public QWidget {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  TForm1& model() { return *FModel; }
  ErrorReporter& errors() { return *FErrors; }
  ChartExport& chartExport() { return *FExport; }
  TimerBinding& timerBinding() { return *FTimer; }
  PaintBox* paintBox() const { return FPb; }
  QFrame* panel() const { return FPanel; }

 signals:
  // "About" was clicked: the About window is to be shown and brought to the front.
  void aboutRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPanel();
  QWidget* buildControl(const TLayoutRow& row, QWidget* parent);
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

  std::unique_ptr<TForm1> FModel;
  std::unique_ptr<ErrorReporter> FErrors;
  QFrame* FPanel = nullptr;
  PaintBox* FPb = nullptr;
  QLineEdit* FEdHeel = nullptr;
  TimerBinding* FTimer = nullptr;
  ChartExport* FExport = nullptr;
  bool FPainting = false;  // a fault reported now comes from a paint of the chart
};
