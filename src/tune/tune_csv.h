#pragma once
// A tune's evaluations as CSV, one row per point in evaluation order:
//   eval,generation,NAME...,status,METRIC...,objective[1,objective2],feasible[,front]
// the texts typed, the status over the seeds, every metric over the seeds, each objective, 1 or
// 0 for feasible, and with two objectives 1 or 0 for on the front. Numbers are the shortest
// text that reads back as the same double; empty for an undefined one. A field holding a comma,
// a double quote or a line break is quoted as RFC 4180 says; lines end in "\n".
//
// `front` is written as a row goes out: whether no feasible point before it dominates it. When
// the tune ends, a point that a later one dominated has its 1 turned into 0 in place (the cell
// is one byte either way), so that the file's front is the non-dominated set of all its
// feasible points. The reader takes a stopped tune's file back for --resume: every complete row
// must be one this tune could have written, in evaluation order from 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tune_file.h"
#include "tune_point.h"

// The header with its "\n".
std::string TuneCsvHeader(const TTuneFile& tune);

// One row with its "\n". `front` is written only for two objectives.
std::string TuneCsvRow(const TTuneFile& tune, const TTunePoint& point, bool front);

// Where a row's front cell stands, counted from the row's first byte (two objectives only).
size_t TuneCsvFrontOffset(std::string_view row);

struct TTuneCsvRead {
  std::vector<TTunePoint> Points;   // in evaluation order, judged again from their metrics
  std::vector<uint64_t> RowStarts;  // each row's first byte in the text
  std::vector<char> Front;          // each row's front cell ('0' or '1'), two objectives only
  size_t CompleteBytes = 0;         // the header and the complete rows
  bool DroppedIncompleteLine = false;
};

// Reads a tune CSV back. An empty text has no rows. On a file this tune did not write returns
// false with "line N: WHAT".
bool ReadTuneCsv(std::string_view text, const TTuneFile& tune, TTuneCsvRead& read, std::string& error);
