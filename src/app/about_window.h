#pragma once
// TaFAbout, the About window: one read-only memo with the model's explanation and equations.
// Created hidden at start-up; every click on "About" shows the same window and brings it to the
// front; closing it only hides it.

#include <QWidget>

class QPlainTextEdit;

class TaFAbout : public QWidget {
  Q_OBJECT

 public:
  // With a parent (the main window) it is still a window of its own, destroyed with its parent.
  explicit TaFAbout(QWidget* parent = nullptr);

  // Shows the window (restoring it when minimised), raises it above the others and gives it
  // the focus; does nothing more when it is already up front.
  void showAndRaise();

  QPlainTextEdit* memo() const { return FMe; }

  // The client area at 96 dpi: 607 x 621.
  QSize sizeHint() const override;

 private:
  QPlainTextEdit* FMe;
};
