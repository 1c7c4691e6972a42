#pragma once
// Runs parsed script commands on a TForm1 as a user at the window would, and prints what the
// window shows. After every single click, key press or tick that asked for a repaint, the chart
// is painted on a canvas of the chart's size that draws nothing, so the history wraps as on
// screen; without a chart nothing is painted, as with the window minimized.

#include <cstdio>
#include <memory>

#include "cli_options.h"
#include "script_command.h"
#include "change_signal.h"

class TForm1;
class NullCanvas;
class TSampleRecorder;

class TScriptRunner {
 public:
  // `out` receives everything the script prints, error lines included.
  TScriptRunner(TForm1& form, const TCliOptions& options, std::FILE* out);
  ~TScriptRunner();
  TScriptRunner(const TScriptRunner&) = delete;
  TScriptRunner& operator=(const TScriptRunner&) = delete;

  // Throws TScriptError for a name that does not fit the command (before anything runs) and
  // TFileError when a file cannot be written.
  void Run(const TScriptCommand& command);
  // Closes the recording, if any; throws TFileError when that fails.
  void Finish();

 private:
  void Type(const TScriptCommand& command);
  void Click(const TScriptCommand& command);
  void Key(const TScriptCommand& command);
  void Step(uint64_t count);
  void Tick(uint64_t count);
  void Print(const TScriptCommand& command);
  void PrintState();
  void PrintSamples();
  void StartRecording(const std::string& file);
  void StopRecording();
  void PaintSvg(const std::string& file);
  // The idle paint after an event, when the event asked for one.
  void PaintIfPending();

  TForm1& FForm;
  TCliOptions FOptions;
  std::FILE* FOut;
  std::unique_ptr<NullCanvas> FCanvas;  // null with --chart none
  TConnection FErrorLines;
  std::unique_ptr<TSampleRecorder> FRecorder;
  TConnection FRecording;  // the recorder's, gone before it
};
