/*
 * Holds the help of the command line as constant tables and hands them out as spans, so that the
 * callers share one set of texts. A help entry has three parts: the words to type, a short text
 * with its line breaks typed by hand, and a long text that puts names in backticks. The functions
 * at the end just expose the tables, so they may be called in any order. Limits, defaults and
 * column names in the texts are typed by hand: a change of behaviour elsewhere has to be carried
 * over here, and the number of traced runs is the one value the compiler checks.
 */
#include "cli_help.h"

#include "study_options.h"

// The help of --runs says 12.
static_assert(kMaxTracedRuns == 12);

namespace {

// The forms stand without the program's name, which the code that shows them has to supply. Square
// brackets mark what may be left out, `...` what may be repeated and `|` a choice. The first form
// has no command word: it runs a script, and SCRIPT itself may be left out. `study` has two forms
// because a merge names finished parts instead of running anything. `[OPTION...]` stands for one
// of the tables below, so a new command needs its form here, a table when it has options, and a
// function at the end to hand that table out.
constexpr std::string_view kUsageForms[] = {
    "[--chart WxH | --chart none] [SCRIPT]",
    "study FILE [-o FILE] [-j N] [--shard K/N] [OPTION...]",
    "study FILE --merge PART... [-o FILE]",
    "tune FILE [-o EVALS.csv] [-j N] [OPTION...]",
    "analyze STUDY RESULTS.csv [OPTION...]",
    "response FILE [-o OUT.csv] [-j N] [--plot OUT.svg]",
    "compare A.csv B.csv [--abs TOL] [--columns NAME,...]",
    "fields [--markdown]",
    "--help | --version",
};

// --peak-memory is left out on purpose: it exists for the tests only.
constexpr THelpEntry kOptions[] = {
    {"--chart WxH",
     "paint the chart at W by H pixels after every action that asks\n"
     "for a repaint, so the history wraps as on screen\n"
     "(default 1236x395)",
     "Paint the chart, at WxH pixels (each side from 1 to 100000), after every click, key press "
     "or tick that asked for a repaint, as the window does when idle; so the sample history wraps "
     "at the chart's width exactly as on screen. The default is the window's chart, 1236x395."},
    {"--chart none", "never paint, as with the window minimized",
     "Never paint, as with the window minimized, so the sample history keeps growing. A `paint` "
     "command still draws at 1236x395."},
    {"--help", "print this text", "Print a summary of the options and the commands, and exit. `-h` is the same."},
    {"--version", "print the version", "Print the program's name and version, and exit."},
};

// `--abs` is a strict limit: with TOL 0.5 a difference of 0.5 still agrees and one of 0.75 counts,
// while with the default 0 the smallest difference counts. The outcome decides between the exit
// statuses 0 and 1 in kExitStatuses. The names given for `--columns` are those of the header that
// `samples` prints, in the same order, so a column added there belongs in this text as well.
// `Time`, which a `record` file has in front, is not among them: samples are paired by their time,
// and the other columns are what is compared.
constexpr THelpEntry kCompareOptions[] = {
    {"--abs TOL", "a difference counts when above TOL\n(default 0: the values must be equal)",
     "Count a difference of two values as one only when it is above TOL, a finite number from 0 "
     "up written as the files write values (`0.001`, `1e-6`). The default, 0, asks for equal "
     "values: a run repeated from the same script gives every value again to the bit."},
    {"--columns NAME,...", "compare only these columns, reported in this order\n(default: all, as in the files)",
     "Compare only the columns named, separated by commas, each once, and report them in that "
     "order: NAME,... is taken from `VaneRot`, `ServoRot`, `RudderRot`, `Course`, `Heel`. The "
     "default is every column, in the files' order."},
};

// The script language, with one entry per form rather than per command: `record` has three, since
// a fresh file, an appended one and `off` behave differently. The order matters to a reader, as
// the append text builds on `record FILE` and `paint` refers back to `record` for the `{run}`
// rule. `set` names a state and `click` flips it: `set CbTimer 1` twice in a row runs the handler
// at most once, two clicks run it twice. The study's `--metric` describes its names as those from
// `samples` to `faults`, so it relies on the first and last name listed under `metrics`.
constexpr THelpEntry kCommands[] = {
    {"type NAME TEXT", "put TEXT, verbatim, into the numeric field NAME",
     "The numeric field NAME gets TEXT, verbatim: everything after the one blank behind NAME, "
     "blanks and commas included. `type EdTimeStep` alone empties the field."},
    {"click NAME", "click a button, check box or radio button",
     "Click the control NAME: `Button1` (one step), `Button2` (reset), `BtnAbout`. A check box is "
     "toggled and then runs its click handler if it has one (`CbTimer`); a radio button is "
     "selected."},
    {"set NAME 0|1", "check (1) or uncheck (0) a check box, choose (1) a\nradio button",
     "Check (1) or uncheck (0) the check box NAME; when that changes it, its click handler runs "
     "if it has one (`CbTimer`), as after a click. A check box already in that state is left "
     "alone. A radio button NAME takes only 1, which selects it (a click does the same); it is "
     "left by setting another of its group to 1, so `set RbUSU 0` is an error."},
    {"key NAME CODE [shift] [ctrl] [alt]", "press the key with virtual-key code CODE in NAME",
     "Press the key with virtual-key code CODE (0 to 65535; Enter is 13) in the numeric field "
     "NAME, with the modifiers given. Only `EdHeel` reacts: Enter takes a new base heel."},
    {"step [N]", "N clicks on Button1 (default 1)", "Click `Button1` N times (default 1): N steps of the simulation."},
    {"tick [N]", "N ticks of the timer, each while it runs",
     "N ticks of the timer `Tm` (default 1). A tick happens only while `Tm` is enabled with an "
     "interval above 0."},
    {"print [NAME ...]", "NAME=TEXT for each control (all without names)",
     "Print NAME=TEXT for each control named: the field's text verbatim (leading blanks kept), 1 "
     "or 0 for check boxes and radio buttons, and `Tm.Enabled`, `Tm.Interval` for the timer. "
     "Without names: all 36 fields in panel order, the switches, then the timer."},
    {"state", "the window's state fields, seed and sample count",
     "Print the window's private state fields, `FSetCourse` to `FLastSampleTime` (21 significant "
     "digits, -0 kept, Booleans as 1 or 0), then `Seed=` and `Samples=`."},
    {"samples", "the sample history as CSV",
     "Print the sample history as CSV: the header `VaneRot,ServoRot,RudderRot,Course,Heel`, then "
     "one row per sample, oldest first."},
    {"record FILE", "record every new sample into FILE as CSV, afresh",
     "From now on write every newly recorded sample to FILE, with a leading `Time` column: FILE "
     "starts afresh (what it held is replaced), with the header. It streams, so memory stays flat "
     "on long runs. In a study of more than one run FILE must hold `{run}`, which each run "
     "replaces by its number."},
    {"record FILE append", "append every new sample to FILE",
     "As `record FILE`, but keep what FILE holds and append to it; the header goes only into a new "
     "or empty file. So a script that records twice, or runs again, continues one file."},
    {"record off", "stop recording", "Stop recording."},
    {"paint FILE", "paint the chart into FILE as SVG",
     "Paint the chart into FILE as an SVG document at the chart's size (1236x395 with `--chart "
     "none`). Like any paint, it applies the wrap rule. In a study of more than one run FILE must "
     "hold `{run}`, as for `record`."},
    {"echo TEXT", "print TEXT", "Print TEXT."},
    {"measure [from T] [to T] [band B] [deadband D]", "measure the steering anew in this window",
     "Start measuring the steering anew over the window from T to T seconds of simulated time, "
     "bounds included (default from 0 to no end), with the band B degrees around the set course "
     "that counts as on course (default 2) and the dead band D degrees for rudder reversals "
     "(default 0.5). Each setting at most once, in any order; numbers as a field reads them. The "
     "measuring runs from the start with the defaults, and the time reset starts it anew with the "
     "same settings."},
    {"metrics", "the steering metrics, one NAME=VALUE a line",
     "Print the steering metrics of the window, one `NAME=VALUE` line each: `samples`, "
     "`mean_error`, `rms_error`, `max_error`, `in_band`, `heel_max`, `vane_max`, `servo_max`, "
     "`rudder_max`, `rudder_rms`, `rudder_rate_rms`, `reversals_per_min`, `overshoot_pct`, "
     "`settling_time`, `rise_time`, `damping`, `diverged`, `faults`. An empty value (no sample, no "
     "set-course step) prints nothing after the `=`."},
    {"seed N", "set the random generator's seed",
     "Set the random generator's seed to N (0 to 4294967295); the draws go on from it. Without "
     "`seed` a script draws the sequence the window draws."},
};

// The entries are grouped by what they depend on: `--metric` follows `--plot`, and `--runs` to
// `--to` follow `--traces`, which they refine. `--analyze` closes the table as it closes the line,
// because the words after it belong to the analysis: in `study F -o r.csv --analyze -o s.csv` the
// rows go to r.csv and the estimates to s.csv. `--shard 1/4` takes the runs with index 1, 5, 9 and
// so on, and the four shards 0/4 to 3/4 together cover each run once, which is what `--merge`
// checks. The 12 under `--runs` is tied to kMaxTracedRuns by the assertion above.
constexpr THelpEntry kStudyOptions[] = {
    {"-o FILE", "write the CSV (or the search's report) to FILE",
     "Write the CSV, or a search's report, to FILE instead of standard output. The rows are "
     "written in run order as they complete, each flushed at once, into FILE itself (no "
     "temporary file; through a symbolic link, into the file it points to), so that a stopped "
     "study leaves the rows of its finished runs for `--resume`. Beside it, FILE.provenance says "
     "what made it: the program's version, the SHA-256 of the study file and the shard, which "
     "`--resume` and `--merge` check. While the study writes FILE it holds FILE.lock: a second "
     "writer of FILE names the process that holds it and exits with status 1."},
    {"-j N", "N workers (default: one per hardware thread)",
     "Run N runs side by side (1 to 1024), each worker with a model of its own; the default is "
     "one worker per hardware thread. The CSV's bytes, and a search's report, do not depend on N: "
     "a search probes as many points a round as its file says (`probes`, 4 by default), and more "
     "workers than that only wait. Also written `-j`N, `--jobs` N or `--jobs=`N; the other options "
     "that take a value may take it after `=` as well (`--shard=1/4`)."},
    {"--dry-run", "list the runs and their values, run nothing",
     "List the study, then one line per run with the values it types, and run nothing."},
    {"--quiet", "no progress line",
     "Show no progress line. Without it the runs done, the total, the time elapsed and the time "
     "left are redrawn in one line on standard error, when that is a terminal."},
    {"--resume", "keep the complete rows already in -o FILE, run the rest",
     "With `-o` FILE: keep the complete rows that FILE holds (a last line without its line end is "
     "dropped), run the other runs and write their rows in order, so that FILE ends as an "
     "uninterrupted study would have written it. FILE must belong to this study: its "
     "FILE.provenance must name this program, this study file's bytes and this shard. Rows after "
     "a gap (deleted by hand) are first set aside in FILE.kept, and each goes back into FILE in "
     "its turn, so that a resume stopped in any way loses no row; the next resume takes both "
     "files. FILE is read a row at a time, so memory does not grow with it."},
    {"--shard K/N", "only the runs whose index is K modulo N",
     "With K/N, run only the runs whose index is K modulo N (N from 1 to 1000000, K from 0 to "
     "N-1) and write their part of the CSV, header included."},
    {"--merge PART...", "join the shards' parts into the one CSV",
     "Check that every part (PART... names them) belongs to this study (its PART.provenance names "
     "this program and this study file's bytes, and no process writes it still) and that every run "
     "is in exactly one of them, then write the bytes, and the provenance, a single-process study "
     "writes. The parts are read a row at a time (twice: checked first, so that a merge that fails "
     "writes nothing), so memory does not grow with them."},
    {"--plot OUT.svg", "draw the plot that fits the study into OUT.svg",
     "When the runs are done, draw the metric's plot that fits the study into OUT.svg (1000 by 640 "
     "pixels), the CSV going where it goes without it: one axis gives a line (log spaced for a "
     "`log` axis, one slot per value for `Vane` or a check box), `Seed` alone the spread of the "
     "sea states (a point each, the mean and one standard deviation either side), two axes of a "
     "grid one of them `Seed` a point per run with the mean over the seeds and a min..max band, "
     "`Vane` or a check box with one other axis a line per vane type, two axes of a grid a heat "
     "map (of the mean over the seeds with a `Seed` axis), `combine lhs` a scatter of the runs "
     "with the least-squares line, `combine oat` a tornado, more axes (or `zip`) one line plot "
     "per axis side by side whose points are the means over the other axes. Runs with a fault or "
     "a divergence are marked and named in the legend; a plot with nothing to draw says why. With `--merge` it draws the merged rows, with `--resume` every row of "
     "the file; `--shard` and `--dry-run` take no `--plot`, nor does a `search` study. An interrupted "
     "study's plot shows the runs that finished."},
    {"--metric NAME", "the metric --plot draws (default rms_error)",
     "The metric that `--plot` draws: NAME is a column of the CSV from `samples` to `faults`; the "
     "default is `rms_error`. Another NAME is a usage error."},
    {"--traces OUT.svg", "draw some runs' traces against time into OUT.svg",
     "Keep the samples of the runs that `--runs` names (only those: the others keep none) and draw "
     "them against time into OUT.svg, one colour each, the legend naming each run's number and "
     "values. Not with `--shard` or `--dry-run`, nor with `--merge` or `--resume`, whose rows hold "
     "no samples."},
    {"--runs N,...", "the runs --traces draws (default: the first 12)",
     "The runs that `--traces` draws, in run order: N,... are their numbers, separated by commas, "
     "each once, at most 12 with the baseline; the default is the first 12 runs. A number N that is not a run of "
     "the study is an error of status 2."},
    {"--baseline N", "--traces draws each run's difference to run N",
     "Draw each run's difference to run N (taken into the runs drawn when `--runs` leaves it out), "
     "the baseline's own trace then lying at 0."},
    {"--column NAME", "what --traces draws (default e, the course error)",
     "What `--traces` draws of each sample: NAME is `e`, the course error Course minus the set "
     "course (the default), `SetCourse`, or a column of a `record` file: `Course`, `VaneRot`, "
     "`ServoRot`, `Heel`, `RudderRot`."},
    {"--from T", "--traces draws from time T on (default: the start)",
     "`--traces` draws the samples from T seconds of simulated time on, T included (a number as a "
     "field reads it); the default is each run's first sample."},
    {"--to T", "--traces draws up to time T (default: the end)",
     "`--traces` draws the samples up to T seconds of simulated time, T included; the default is "
     "each run's last sample. With `--from` it must be the later time."},
    {"--analyze [OPTION...]", "analyse the finished CSV (-o FILE) as analyze does",
     "Last on the line, after the study's own options: when the runs are done (or the parts are "
     "merged), analyse the CSV that `-o` FILE holds as `vanesim-cli analyze` would, every OPTION... "
     "after `--analyze` being one of the analysis (`--metric`, "
     "`--bootstrap`, `--confidence`, `--seed`, `-o`, `--plot`). It needs `-o` FILE and takes no "
     "`--shard` or `--dry-run`; a study that is not a `combine sobol`, `morris` or `oat` study is "
     "refused before any run. An interrupted study is not analysed."},
};

constexpr THelpEntry kAnalyzeOptions[] = {
    {"--metric M,...", "the metric columns to analyse (default: every\none that holds a number)",
     "Analyse only the metric columns M,... named, separated by commas, each once, in that order; the "
     "default is every column of RESULTS.csv other than `run`, the axes and `status` that holds a "
     "number. A name that is not such a column is an error of status 2."},
    {"--bootstrap B", "B bootstrap resamples for the intervals\n(default 1000, 0: none)",
     "Draw B resamples of the base samples (Sobol) or trajectories (Morris), with replacement, for "
     "the confidence intervals: B from 0 (no intervals) to 100000, default 1000."},
    {"--confidence C", "the level of the intervals (default 0.95)",
     "The level of the confidence intervals, a number between 0 and 1 (default 0.95): the "
     "intervals run from the (1 - C)/2 to the (1 + C)/2 quantile of the resamples."},
    {"--seed S", "the seed of the resamples (default 0)",
     "Draw the resamples from the seed S (0 to 4294967295, default 0): the same S gives the same "
     "intervals on every machine."},
    {"-o OUT.csv", "write the estimates as CSV to OUT.csv",
     "Write every estimate to OUT.csv: the header `metric,measure,axis,value,low,high`, then one "
     "row per estimate (`S1`, `ST`, `S2` for Sobol, the pair's axis written `A:B`; `mu_star`, `mu`, "
     "`sigma` for Morris; `ee_minus`, `ee_plus`, `rank` for `oat`), `low` and `high` the interval "
     "where there is one. A provenance sidecar, OUT.csv.provenance, goes beside it. OUT.csv must be "
     "neither input."},
    {"--plot OUT.svg", "draw the sensitivity plot into OUT.svg",
     "Draw the analysis into OUT.svg (1000 by 640 pixels), one panel per metric, at most four (of "
     "more, the first four that vary, as a note on standard error names them): for `sobol` a horizontal bar of S1 and of ST per axis with its "
     "interval's whiskers, the axes ranked by ST; for `morris` mu* against sigma, each point "
     "labelled with its axis; for `oat` bars of each axis's effects at -P % and +P %, ranked."},
};

// Several texts branch on the number of objectives: with one, `--best` writes the best point and
// `--plot` shows convergence; with two, they use the knee and the front. `--resume` does not pick
// up a saved state of the search. It repeats the search from its start and takes the stored result
// where a point has already been evaluated, which works as long as the same file leads to the same
// points; hence the rule that EVALS.csv must belong to this tune. The promise under `-j` that the
// points do not depend on N is part of the same condition.
constexpr THelpEntry kTuneOptions[] = {
    {"-o EVALS.csv", "write every evaluation to EVALS.csv",
     "Write one CSV row per point evaluated to EVALS.csv, in evaluation order as the points complete, each flushed "
     "at once into the file itself, so that a stopped tune leaves the rows of its finished points for `--resume`: "
     "the texts typed, the status, every metric over the seeds, each objective, whether the point is feasible and, "
     "with two objectives, whether it is on the front. Without it no CSV is written."},
    {"-j N", "N runs side by side (default: one per hardware thread)",
     "Run N runs side by side (1 to 1024), each worker with a model of its own; the default is one worker per "
     "hardware thread. Every generation is one batch; its points, the CSV and the report do not depend on N."},
    {"--best OUT.vsc", "write the best point (or the knee) as a script",
     "Write the best point, or for two objectives the knee of the front, to OUT.vsc as a script that types its "
     "values into the base panel (and sets the first seed): followed by the tune file's script it gives the point's "
     "run; the window's Open script takes it too. Not written when no point is feasible."},
    {"--plot OUT.svg", "draw the convergence or the front into OUT.svg",
     "When the search is done, draw into OUT.svg (1000 by 640 pixels) the best feasible objective against the "
     "evaluations with every evaluation a dot (one objective), or the feasible points with the front joined and the "
     "knee labelled (two objectives)."},
    {"--resume", "keep the evaluations already in -o EVALS.csv, go on",
     "With `-o` EVALS.csv: read back the complete rows that EVALS.csv holds (a last line without its line end is "
     "dropped), run the search again from its start taking their results instead of running them, and go on to the "
     "end an uninterrupted tune reaches; the file ends as that tune writes it. EVALS.csv must belong to this tune."},
    {"--quiet", "no progress line",
     "Show no progress line. Without it the generation, the evaluations done and the best so far are redrawn in "
     "one line on standard error, when that is a terminal."},
};

// A row stands for one frequency and one output, so 20 frequencies with 2 outputs measured give 40
// rows. Runs may finish out of order under `-j`, but rows are held back until the lower
// frequencies are written: if the third frequency is done before the second, its rows wait. That
// keeps the file a complete prefix when the sweep is stopped, and its bytes the same for different
// N. The column names listed under `-o` describe the CSV header and have to change with it. The
// plot is 720 pixels high, against 640 for the other commands, with gain and phase one above the
// other.
constexpr THelpEntry kResponseOptions[] = {
    {"-o OUT.csv", "write the rows as CSV to OUT.csv",
     "Write the rows as CSV to OUT.csv: `frequency_hz`, `period_s`, `output`, `gain`, `gain_db`, "
     "`phase_deg`, `distortion`, `mean`, `settle_periods`, `rudder_distortion`, `status`, one row per "
     "frequency and output measured, in increasing frequency. A frequency's rows are written and "
     "flushed as soon as every lower frequency's are, so that a stopped sweep leaves a complete "
     "prefix. Its provenance goes beside it (OUT.csv`.provenance`: the program, the command and "
     "the response file's SHA-256), and a second writer of OUT.csv is refused while the sweep "
     "writes it. Without it only the table goes to standard output."},
    {"-j N", "N workers (default: one per hardware thread)",
     "Run N frequencies side by side (1 to 1024), each a run with a model of its own; the default "
     "is one worker per hardware thread. The table's and the CSV's bytes do not depend on N. Also "
     "written `-j`N, `--jobs` N or `--jobs=`N; `-o` and `--plot` may take their value after `=` "
     "as well."},
    {"--plot OUT.svg", "draw the Bode plot into OUT.svg",
     "When the runs are done, draw the Bode plot into OUT.svg (1000 by 720 pixels): gain in dB "
     "above phase in degrees over one logarithmic frequency axis, a line per output with a marker "
     "per frequency (broken at a frequency without an estimate), the points whose distortion (or the rudder's) is above 5 % ringed, the "
     "panel's wave periods as vertical guides. An interrupted sweep's plot shows the frequencies "
     "that finished; one without an estimate says why (none finished, or how many did not settle "
     "or faulted)."},
    {"--quiet", "no progress line",
     "Show no progress line. Without it the frequencies done, the total, the time elapsed and the "
     "time left are redrawn in one line on standard error, when that is a terminal."},
};

// `compare` answers as diff does: 0 same, 1 different, 2 trouble.
constexpr TExitStatus kExitStatuses[] = {
    {0, "done (compare: the runs agree)",
     "The script ran to its end. Floating-point faults in the handlers do not count. For "
     "`compare`: the runs agree, every sample has a partner at the same time and no difference "
     "is above the tolerance."},
    {1, "a file could not be read or written (compare: the runs differ)",
     "The script, a `record` file, a `paint` file or standard output could not be read or "
     "written; the message names the file and the reason. For a study also: an output that cannot "
     "be written (a folder, `/dev/full`), found before anything runs, or an output that another "
     "process writes (the message names it). For `compare`: the runs differ, in a "
     "value beyond the tolerance or in a sample without a partner."},
    {2, "a usage or script error (compare: a bad file)",
     "The command line was wrong, or a script line was (an unknown command or name, a name of the "
     "wrong kind, a bad count, key code or modifier); the whole script is checked before it runs, so "
     "nothing ran. For a study: "
     "the study file was wrong (reported as FILE:LINE), the parts of a merge or the file to "
     "resume do not belong to the study (another study file, program version or shard made them, "
     "as their provenance says), an output is an input or another output (links count), or "
     "`--plot` or `--traces` asked for what the study has not (a search study's plot, a run beyond "
     "its last); nothing ran. For a tune: the tune file was wrong (reported as FILE:LINE) or the "
     "file to resume is not this tune's; nothing ran. For `analyze`: a study "
     "that is not a `sobol`, `morris` or `oat` study, or a results file that does not fit it (the "
     "message names its line). For a response: the response file was wrong (reported as "
     "FILE:LINE), also a frequency not below half the step rate or a sine that would leave the "
     "input field's bounds; nothing ran. For `compare`: a file that cannot be read, "
     "is no `record` file or has a bad line (the message names the file and the line), or "
     "standard output that cannot be written."},
    {3, "a search found no clean boundary",
     "A `search` study's answers were not monotone in its bracket: along its probes, in order of "
     "value, stable and unstable alternate more than once. The report lists every change instead "
     "of a boundary."},
    {130, "a study, a tune or a response was interrupted",
     "A study, a tune or a response was interrupted (SIGINT): the runs under way finished, and the output "
     "holds the rows of every run (every point of a tune, every frequency) before the first that did not "
     "finish; a tune prints its best so far. A second "
     "SIGINT ends at once."},
};

}  // namespace

// The span points at an array with static storage whose strings are literals, so it stays valid
// until the program ends and may be kept without a copy. The same holds for the functions below.
std::span<const std::string_view> CliUsageForms() { return kUsageForms; }
// The length comes from the array itself, so an entry added to kOptions reaches the callers with
// no count to keep in step. These options belong to the form without a command word, and to
// `--help` and `--version`.
std::span<const THelpEntry> CliOptionHelp() { return kOptions; }
// Hands out two entries. The `compare` form in kUsageForms spells out the same two instead of
// writing `[OPTION...]`, so a further option has to be added in both places.
std::span<const THelpEntry> CliCompareOptionHelp() { return kCompareOptions; }
// These are commands of a script, not words of the command line: they stand in the SCRIPT that the
// first usage form names. A wrong one gives exit status 2 before anything in the script runs.
std::span<const THelpEntry> CliCommandHelp() { return kCommands; }
// Covers a plain study, a merge and a resume alike, so it is the texts that say which options
// exclude each other, as `--shard` and `--plot` do. The details of what may follow `--analyze`
// come from CliAnalyzeOptionHelp.
std::span<const THelpEntry> CliStudyOptionHelp() { return kStudyOptions; }
// Kept apart from the study's table although `-o`, `-j`, `--plot`, `--resume` and `--quiet` are
// spelled the same: a row here is a point evaluated, there it is a run, and the plots show
// different things.
std::span<const THelpEntry> CliTuneOptionHelp() { return kTuneOptions; }
// Serves both the `analyze` command and the words after `study --analyze`, which go through the
// same parser. The study and its results are plain words rather than options, so they appear in
// the usage form and not here.
std::span<const THelpEntry> CliAnalyzeOptionHelp() { return kAnalyzeOptions; }
// Has no `--resume`, unlike the tables for studies and tunes: a stopped sweep leaves rows that can
// be read, but no option listed here continues it.
std::span<const THelpEntry> CliResponseOptionHelp() { return kResponseOptions; }
// Scripts test these numbers, so an existing one should keep its meaning. 130 is 128 + 2, the
// shells' usual status for a process ended by SIGINT, which is signal 2. Statuses 0, 1 and 2 mean
// something of their own under `compare`, which is why their texts name it separately, while 3
// belongs to `search` studies.
std::span<const TExitStatus> CliExitStatuses() { return kExitStatuses; }
