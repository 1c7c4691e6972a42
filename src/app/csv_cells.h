#pragma once
// The fields of one CSV record as the study CSV writes it (RFC 4180 quoting, "\n" at the end):
// the study window shows each row's fields as written, so its table is the file's bytes.

#include <QString>
#include <QStringList>
#include <string_view>

QStringList CsvCells(std::string_view record);
