/*
 * Fills a combo box from the study's input tables, and tells for an input's name which words it
 * takes and whether a typed list fits it. The name kept as item data, not the translated or
 * displayed caption, is the key for these lookups.
 */
#include "input_field_box.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "axis_target.h"
#include "panel_table.h"
#include "study_inputs.h"

QComboBox* InputFieldBox(const QString& objectName, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(objectName);
  box->addItem(QObject::tr("(none)"), QString());
  const auto add = [box](const std::string& caption, const char* name) {
    box->addItem(QString::fromStdString(caption), QString::fromUtf8(name));
    // The item just added is the last one, hence count() - 1.
    box->setItemData(box->count() - 1, QString::fromUtf8(name), Qt::ToolTipRole);
  };
  for (const TStudyInput& input : StudyInputs()) add(input.Caption, input.Field->Name);
  // The words: the check boxes and the vane type, each a list of its values.
  box->insertSeparator(box->count());
  for (const TStudySwitchInput& sw : StudySwitchInputs()) add(sw.Caption, sw.Switch->Name);
  add("Vane type", kVaneAxisName.data());
  return box;
}

QString WordsOf(const QString& name) {
  if (name == QString::fromUtf8(kVaneAxisName.data(), static_cast<qsizetype>(kVaneAxisName.size()))) {
    return QStringLiteral("USU USD");
  }
  return FindStudySwitchInput(name.toStdString()) ? QStringLiteral("0 1") : QString();
}

bool FitsWords(const QString& list, const QString& name) {
  const std::optional<TAxisTarget> target = FindAxisTarget(name.toStdString());
  // Runs of blanks, tabs and semicolons separate once, so "0; 1" gives two values; a comma does
  // not separate.
  const QStringList values = list.split(QRegularExpression(QStringLiteral("[ \t;]+")), Qt::SkipEmptyParts);
  // all_of is true for an empty list, so that case is refused here, as is an unknown name before
  // target is dereferenced.
  if (!target || values.isEmpty()) return false;
  return std::all_of(values.begin(), values.end(),
                     [&](const QString& v) { return IsAxisValue(*target, v.toStdString()); });
}
