#pragma once
// The checks of a command's files before it runs anything: every output usable (not a folder, its
// folder there and writable, a device that takes writes: /dev/full does not), no output that is
// one of the inputs, and no two outputs that are one file. "One file" is by the file's identity
// (device and inode), so hard and symbolic links count; a file yet to be made is named by its
// folder's identity and its name. Standard output takes part as the output it is.
//
//   TFileChecks files;
//   files.Input(studyFile, "the study file");
//   files.Output(options.Output, "-o");                       // "" is standard output
//   files.Output(ProvenancePath(options.Output), "the provenance of -o");
//   files.Output(options.PlotFile, "--plot");
//   if (const std::optional<TFileProblem> p = files.Check()) ... p->Message, p->Kind
//
// Character devices (a terminal, /dev/null) hold nothing that a second write could overwrite, so
// they never clash; a pipe does (two writers mix their bytes in it).

#include <optional>
#include <string>
#include <vector>

enum class TFileProblemKind {
  Clash,     // an output is an input, or two outputs are one file: a usage error
  Unusable,  // an output cannot be written: a file error
};

struct TFileProblem {
  TFileProblemKind Kind;
  // "-o out.csv is the study file grid.study", "--plot /dev/full: cannot write: No space left on
  // device" ...: the roles and the paths as given.
  std::string Message;
};

class TFileChecks {
 public:
  // `path` is read. Inputs that do not exist are left to the reading to report.
  void Input(std::string path, std::string role);
  // `path` is written; "" stands for standard output. A message names it as the role and the
  // path ("-o out.csv"), or as the role with the path in the place of its "{}" ("the file {} that
  // line 3 writes in run 1"). Empty roles are not allowed.
  void Output(std::string path, std::string role);
  // `path` is read and then written again (the file --resume completes): it may be an input of
  // its own, but no other input or output may be it.
  void InputOutput(std::string path, std::string role);

  // The first problem, outputs in the order given; nullopt when there is none.
  std::optional<TFileProblem> Check() const;

 private:
  struct TEntry {
    std::string Path;
    std::string Role;
    bool Read = false, Written = false;
  };
  std::vector<TEntry> FEntries;
};

// Where writing `path` lands: `path` itself, or, when it is a symbolic link (dangling ones too),
// the file the chain of links names. Files that replace `path` by a rename (a sidecar, a side
// file) are put beside that file, so that a link keeps pointing at what is written.
std::string WriteTarget(const std::string& path);

// True when `path` is a regular file or names none yet (so that a write makes one): where a
// result can have a sidecar and a lock beside it. False for standard output's devices, pipes and
// folders.
bool IsRegularOrNew(const std::string& path);
