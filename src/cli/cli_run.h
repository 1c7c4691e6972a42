#pragma once
// What the commands that run many runs share: the message on standard error, the worker
// count, SIGINT, and the pictures written when the runs are done.

#include <atomic>
#include <functional>
#include <string>

class Canvas;

inline constexpr int kInterrupted = 130;

// Flushes standard output, prints "vanesim-cli: MESSAGE" on standard error, returns `status`.
int Fail(int status, const std::string& message);

// -j N, or one worker per hardware thread for 0.
int WorkerCount(int requested);

// From now on the first SIGINT sets the flag (the runs under way finish, no new one starts);
// a second ends the program at once with status 130 (every written row has been flushed).
void CatchInterrupts();
const std::atomic<bool>& InterruptFlag();

// A picture is written when its runs are done: a folder it cannot go into fails before they
// run. Throws TFileError. Nothing for an empty name.
void CheckFolderWritable(const std::string& file);

// The pictures' size: wide enough for three panels side by side and a legend in one row.
inline constexpr int kPlotWidth = 1000, kPlotHeight = 640;

// Paints a picture of kPlotWidth by kPlotHeight into an SVG file; throws TFileError when it
// cannot be written.
void WriteSvg(const std::string& file, const std::function<void(Canvas&)>& paint);
