#pragma once
// A study's analysis as a user reads it: a table per metric (the axes ranked, the largest
// effect first), the warnings that help (an index below -0.05, an interval wider than 0.1 with
// the number of base samples that would likely narrow it, first-order indices adding up to more
// than 1.05), and the CSV that -o writes. Numbers are written without the locale's help.

#include <string>
#include <vector>

#include "study_analysis.h"

// The tables, each metric's after a line that says what it is computed from.
std::string AnalysisReport(const TStudyAnalysis& analysis);

// One metric's parts of it: the line that says what the table is computed from, and the table
// as cells (a header row first; the axes ranked; a second table of the pairs follows for
// second-order indices, after its own header row), or a sentence alone when there is nothing to
// show. The window shows the same.
std::string AnalysisHeading(const TStudyAnalysis& analysis, const TMetricAnalysis& metric);
using TAnalysisCells = std::vector<std::vector<std::string>>;
std::vector<TAnalysisCells> AnalysisTables(const TStudyAnalysis& analysis, const TMetricAnalysis& metric);
// Why a metric's analysis has no table ("the same value in every run ..."); "" when it has one.
std::string AnalysisGap(const TStudyAnalysis& analysis, const TMetricAnalysis& metric);

// One sentence per warning, without a line end.
std::vector<std::string> AnalysisWarnings(const TStudyAnalysis& analysis);

// "metric,measure,axis,value,low,high" and one row per estimate, in metric order and within
// it by axis in file order: S1, ST (and S2 per pair, its axis "A:B") for sobol; mu_star, mu,
// sigma for morris; ee_minus, ee_plus, rank for oat. Values as the shortest decimal that reads
// back as the same double; empty where there is none.
std::string AnalysisCsv(const TStudyAnalysis& analysis);
