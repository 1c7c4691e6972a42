// vanesim.response: a response file's sweep on the study engine's worker pool, the GIL released,
// its rows as the table, the CSV and the report vanesim-cli response writes.
#include "response_binding.h"

#include <atomic>

#include "binding_errors.h"
#include "interruptible.h"
#include "quoted_text.h"
#include "response_file.h"
#include "response_results.h"
#include "response_run.h"
#include "pool_workers.h"
#include "script_errors.h"
#include "study_source.h"
#include "tables.h"
#include "text_file.h"

namespace {

// Table is a Python object and needs the GIL whenever it is set or released; the two strings are
// plain C++ text that becomes a Python str on each read.
struct TPyResponse {
  py::object Table;
  std::string Report, Csv;
};

constexpr const char* kResponseDoc =
    R"(The frequency response of a response file, as `vanesim-cli response FILE -o OUT.csv` measures it:
the input field swung as a sine at each frequency, the first harmonic of each output fitted,
gain, phase and distortion per frequency and output.

source is a response file's path (str or os.PathLike) or its text (a str with a line break).
The frequencies go to the study engine's worker pool (workers=None: one per hardware thread),
with the GIL released; the results do not depend on `workers`.

Returns a Response: .table (frequency_hz, period_s, output, gain, gain_db, phase_deg,
distortion, mean, settle_periods, rudder_distortion, status: the CSV -o writes, as a table),
.csv (that CSV's bytes) and .report (the table and the derived figures vanesim-cli prints).
StudyError ('FILE:LINE: WHAT') for a file that is no response file or a sweep its panel cannot
run, FileError for one that cannot be read. Ctrl-C raises KeyboardInterrupt within a tenth of a
second: the frequencies under way stop between two steps, unless the file's script writes
files (`record`, `paint`): then they finish first. Nothing is returned then.)";

}  // namespace

void BindResponse(py::module_& module) {
  py::class_<TPyResponse>(module, "Response", "The result of vanesim.response.")
      .def_readonly("table", &TPyResponse::Table, "A row per frequency and output, as the CSV has them.")
      .def_readonly("csv", &TPyResponse::Csv, "The CSV `vanesim-cli response -o` writes, byte for byte.")
      .def_readonly("report", &TPyResponse::Report, "The table and figures vanesim-cli response prints.")
      .def("__str__", [](const TPyResponse& r) { return r.Report; })
      .def("__repr__", [](const TPyResponse& r) { return "<vanesim.Response>\n" + r.Report; });

  // Reads, parses and checks on the calling thread, runs the sweep on C++ data, then builds the
  // Python table from the finished CSV.
  module.def(
      "response",
      [](py::object source, py::object workers) {
        const TSourceText read = ReadSourceText(source);
        TResponseFile file;
        TStudyError error;
        TStudyScript script;
        // Captures by reference, so it reports the line and message that the call which has just
        // failed left in error.
        const auto fail = [&] {
          RaiseStudyError(Printable(read.Name) + ":" + std::to_string(error.Line) + ": " + error.What, error.Line);
        };
        // The second call needs file.Setup from the first, so a parse failure must end the test
        // there.
        if (!ParseResponseFile(read.Text, file, error) || !PrepareStudyScript(file.Setup, script, error)) fail();
        WarnStudyScript(read.Name, script);
        const TResponseSetup setup = ResponseSetup(file, script);
        if (!CheckResponseSetup(file, setup, error)) fail();
        // Converted before the run, while Python objects may still be touched; a bad file is
        // therefore reported ahead of a bad worker count.
        const int count = WorkersOf(workers);

        TResponseResults results(file);
        std::string lines, rows;
        std::atomic<bool> stop{false};
        // This lambda runs without the GIL, so it must use C++ values alone. It refers to locals
        // that outlive the call.
        RunInterruptibly(stop, [&] {
          TPoolOptions pool;
          pool.Workers = count;
          pool.Cancel = &stop;
          RunResponseSweep(
              file, script, setup, pool,
              [&](TFrequencyResult& result) {
                // Both texts grow from the same point, so report and CSV share one row order. The
                // appends take no lock and rely on this callback not running on two threads at
                // once.
                for (const TResponsePoint& point : results.Add(result)) {
                  lines += ResponseTableRow(point);
                  rows += ResponseCsvRow(point);
                }
              },
              !WritesFiles(script));
        });
        TPyResponse out;
        out.Csv = ResponseCsvHeader() + rows;
        // The figures are drawn from the points gathered in results, so they have to wait for the
        // end of the sweep.
        out.Report = ResponseTableHeader() + lines + "\n" + ResponseFigures(file, results, setup);
        // Parsed back from the CSV just built, header included, so the table's columns and values
        // come from that text.
        out.Table = TTable::FromCsv(out.Csv).ToPython();
        return out;
      },
      py::arg("source"), py::arg("workers") = py::none(), kResponseDoc);
}
