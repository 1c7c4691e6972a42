#pragma once
// Runs parsed script commands on a TForm1 as a user at the window would, and prints what the
// window shows into a TScriptOutput. After every single click, key press or tick that asked for
// a repaint comes the idle paint: drawn on a canvas of the chart's size that draws nothing, so
// the history wraps and the paint's faults come as on screen (headless: only the samples added
// since the last paint are mapped); or none at all, as with the window minimized; or, for a run
// that nobody watches, only the paint's wrap rule, which keeps the history as a painted run's
// without the cost of drawing. The steering metrics are measured from the start (`measure`
// restarts them, `metrics` prints them).

#include <memory>

#include "change_signal.h"
#include "run_meter.h"
#include "script_command.h"
#include "script_options.h"

class TForm1;
class NullCanvas;
class THeadlessPaint;
class TSampleRecorder;
class TScriptOutput;

class TScriptRunner {
 public:
  // `out` receives everything the script prints, error lines included; it must outlive the
  // runner.
  TScriptRunner(TForm1& form, const TScriptOptions& options, TScriptOutput& out);
  ~TScriptRunner();
  TScriptRunner(const TScriptRunner&) = delete;
  TScriptRunner& operator=(const TScriptRunner&) = delete;

  // Throws TScriptError for a name that does not fit the command (before anything runs) and
  // TFileError when a file cannot be written.
  void Run(const TScriptCommand& command);
  // Parses one line and runs it; throws TScriptError for a line that does not parse, and as Run.
  void RunLine(std::string_view line);
  // Closes the recording, if any; throws TFileError when that fails.
  void Finish();

  const TRunMeter& Meter() const { return FMeter; }

 private:
  // Throws TScriptStopped when the options' stop flag is set.
  void StopIfAsked() const;
  void Type(const TScriptCommand& command);
  void Click(const TScriptCommand& command);
  void Key(const TScriptCommand& command);
  // Sets a switch as SetSwitch does; a radio button takes only 1.
  void Set(const TScriptCommand& command);
  void Step(uint64_t count);
  void Tick(uint64_t count);
  void Print(const TScriptCommand& command);
  void PrintState();
  void PrintSamples();
  void StartRecording(const std::string& file, bool append);
  void StopRecording();
  void PaintSvg(const std::string& file);
  // The idle paint after an event, when the event asked for one.
  void PaintIfPending();
  void Line(std::string_view name, std::string_view value);

  TForm1& FForm;
  TScriptOptions FOptions;
  TScriptOutput& FOut;
  std::unique_ptr<THeadlessPaint> FHeadless;  // only for TIdlePaint::Draw
  std::unique_ptr<NullCanvas> FCanvas;        // only for TIdlePaint::DrawFull
  TConnection FErrorLines;
  TRunMeter FMeter;
  std::unique_ptr<TSampleRecorder> FRecorder;
  TConnection FRecording;  // the recorder's, gone before it
};

// Throws TScriptError when a name of the command is no control of the kind the command needs,
// as Run would before running it: for checking a whole script before anything runs.
void CheckCommandNames(const TScriptCommand& command);
