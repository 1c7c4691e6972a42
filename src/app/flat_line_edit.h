#pragma once
// The numeric fields' look: a line edit with no 3-D frame, one flat border (or none) and a
// background of its own. Painted here rather than by a style sheet, so the field stays opaque
// and a write repaints the field alone, not the group box beneath it.

#include <QLineEdit>

class FlatLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  // `background` fills the field while it is enabled; a disabled field takes the window colour.
  FlatLineEdit(const QColor& background, bool border, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FBorder;
};
