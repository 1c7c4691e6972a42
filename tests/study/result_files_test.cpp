// What every writer of result files uses: the provenance sidecar (written, read back, compared
// with what would make the file now), the checks of the outputs before anything runs (by file
// identity, so that links count; unusable paths), and the output lock (a second writer learns
// who holds it; a killed holder leaves no lock).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output_checks.h"
#include "output_lock.h"
#include "result_provenance.h"
#include "vanesim_version.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, removed at the end.
class ResultFiles : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X's, so the path must be a writable array and not a
  // pointer to a literal. A failed assertion here is fatal, and gtest then skips the test body, so
  // no test runs with an empty FDir.
  void SetUp() override {
    char path[] = "/tmp/vanesim-result-files-XXXXXX";
    ASSERT_NE(mkdtemp(path), nullptr);
    FDir = path;
  }
  // The overload with an error code keeps a failed removal from throwing out of the teardown.
  // remove_all deletes symbolic links themselves and not what they point to, so a link to
  // /dev/zero or to another file in the folder is harmless here.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(FDir, ignored);
  }
  std::string File(const std::string& name) const { return FDir + "/" + name; }
  // The stream is a temporary that dies at the end of its statement, so the text is flushed and
  // the file closed before the path is returned. An existing file is overwritten; a missing parent
  // folder is not made, so tests create it first.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
    return File(name);
  }
  // A file that cannot be opened reads as an empty string, so a comparison with expected text
  // fails instead of throwing.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string FDir;
};

TEST(Provenance, Sha256OfKnownTexts) {
  // FIPS 180-2's examples.
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // Together the texts cover no input, one block and two blocks: the last has 56 bytes, and with
  // the padding byte and the 8-byte length that makes 65, one more than a 64-byte block holds.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Provenance, TextReadsBackToTheSameEntries) {
  // Of supplies program, command and input_sha256 in that order, and Set appends after them. The
  // order is part of the expected text, so an entry that moved would fail the test even with the
  // same values.
  TProvenance made = TProvenance::Of("study", "vary EdSpeed 1 2\nstep\n");
  made.Set("shard", "1/4");
  made.Set("shard", "2/4");  // set again: replaced in place
  EXPECT_EQ(made.Text(),
            "# What made the file of this name without .provenance; vanesim checks it (study --resume, --merge, analyze).\n"
            "program=vanesim " VANESIM_VERSION "\ncommand=study\ninput_sha256=" +
                Sha256Hex("vary EdSpeed 1 2\nstep\n") + "\nshard=2/4\n");
  TProvenance read;
  std::string error;
  ASSERT_TRUE(ParseProvenance(made.Text(), read, error)) << error;
  EXPECT_EQ(read, made);
  EXPECT_THROW(made.Set("Bad Key", "x"), std::invalid_argument);
  // The format has one entry per line, so a line feed inside a value would read back as a second,
  // broken entry. Set refuses it when the entry is made, before anything is written.
  EXPECT_THROW(made.Set("key", "two\nlines"), std::invalid_argument);
}

TEST(Provenance, ItsCommentSaysWhatChecksTheFile) {
  // Only a study's CSV and a tune's are read back (and checked) by vanesim; the sidecar of any
  // other result must not promise a check that never comes.
  const struct {
    const char* Command;
    const char* Comment;
  } cases[] = {
      {"study", "vanesim checks it (study --resume, --merge, analyze)."},
      {"tune", "vanesim checks it (tune --resume)."},
      {"response", "a record for its reader: vanesim does not read it back."},
      {"analyze", "a record for its reader: vanesim does not read it back."},
  };
  for (const auto& c : cases) {
    const std::string text = TProvenance::Of(c.Command, "input").Text();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              std::string("# What made the file of this name without .provenance; ") + c.Comment);
  }
}

TEST(Provenance, MalformedSidecarsNameTheirLine) {
  struct TCase {
    const char* Text;
    const char* Error;
  };
  const TCase cases[] = {
      {"program=vanesim 1\ncommand=study", "line 2: the last line has no line end"},
      {"# fine\nprogram vanesim\n", "line 2: not KEY=VALUE"},
      {"Program=vanesim\n", "line 1: not KEY=VALUE"},
      {"a=1\r\n", "line 1: not KEY=VALUE"},
      {"a=1\n\nb=2\na=3\n", "line 4: a is there twice"},
  };
  for (const TCase& c : cases) {
    TProvenance read;
    // An entry from before the call shows that a failed parse empties its result; otherwise a
    // caller could go on with stale values.
    read.Set("stale", "x");
    std::string error;
    EXPECT_FALSE(ParseProvenance(c.Text, read, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
    EXPECT_TRUE(read.Entries().empty());
  }
}

TEST(Provenance, DifferenceNamesTheFirstEntryThatDiffers) {
  const TProvenance a = TProvenance::Of("study", "step 300\n");
  TProvenance shard = a;
  shard.Set("shard", "1/3");
  TProvenance otherShard = a;
  otherShard.Set("shard", "2/3");
  // Keys in this list are left out of the comparison, so two shards of one study count as the same
  // origin although their shard entries differ.
  const std::string_view shardKey[] = {"shard"};
  EXPECT_EQ(ProvenanceDifference(a, a), "");
  EXPECT_EQ(ProvenanceDifference(shard, otherShard, shardKey), "");
  // The first argument stands for the file's provenance and the second for the present command's,
  // so swapping them changes the message, as the two cases with a missing shard show.
  EXPECT_EQ(ProvenanceDifference(shard, otherShard), "shard is 1/3 in the file's provenance, 2/3 here");
  EXPECT_EQ(ProvenanceDifference(a, shard), "shard is missing from the file's provenance (here it is 1/3)");
  EXPECT_EQ(ProvenanceDifference(shard, a), "shard=1/3 is in the file's provenance, which this command does not set");
  // Hashes are shortened to their ends.
  const TProvenance b = TProvenance::Of("study", "step 3000\n");
  // A SHA-256 has 64 hex digits, so substr(0, 10) and substr(58) give the first ten and the last
  // six.
  const std::string ha = Sha256Hex("step 300\n"), hb = Sha256Hex("step 3000\n");
  EXPECT_EQ(ProvenanceDifference(a, b), "input_sha256 is " + ha.substr(0, 10) + "..." + ha.substr(58) +
                                            " in the file's provenance, " + hb.substr(0, 10) + "..." + hb.substr(58) +
                                            " here");
  TProvenance otherProgram = a;
  otherProgram.Set("program", "vanesim 0.9.0");
  EXPECT_EQ(ProvenanceDifference(otherProgram, a),
            "program is vanesim 0.9.0 in the file's provenance, vanesim " VANESIM_VERSION " here");
}

TEST_F(ResultFiles, ProvenanceIsWrittenBesideTheResultAndChecked) {
  const std::string out = File("out.csv");
  const TProvenance made = TProvenance::Of("study", "step 300\n");
  EXPECT_EQ(CheckProvenance(out, made),
            out + " has no provenance: " + out + ".provenance is missing, so nothing tells what made it");
  // A result that converts to false means success here, hence the negated assertion. It is fatal
  // because the checks after it need the sidecar.
  ASSERT_FALSE(WriteProvenance(out, made));
  EXPECT_EQ(Read(out + ".provenance"), made.Text());
  EXPECT_EQ(CheckProvenance(out, made), "");
  const std::string differs = CheckProvenance(out, TProvenance::Of("study", "step 3000\n"));
  // find returning 0 means that the message starts with this text; the shortened hashes after it
  // are left to the test of the differences.
  EXPECT_EQ(differs.find(out + " was made by something else: input_sha256 is "), 0u) << differs;
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);

  Write("out.csv.provenance", "program=vanesim\ncommand");
  EXPECT_EQ(CheckProvenance(out, made), out + ".provenance: line 2: the last line has no line end");
  // A sidecar that never ends is read only so far.
  fs::remove(out + ".provenance");
  fs::create_symlink("/dev/zero", out + ".provenance");
  EXPECT_EQ(CheckProvenance(out, made), out + ".provenance: not a provenance file (longer than 64 kB)");
}

TEST_F(ResultFiles, ASymbolicLinksProvenanceLiesBesideItsTarget) {
  fs::create_directory(File("data"));
  const std::string target = Write("data/real.csv", "run\n");
  // A relative link target is resolved from the folder that holds the link, not from the working
  // directory, so this works wherever the test is started.
  fs::create_symlink("data/real.csv", File("link.csv"));
  fs::create_symlink("link.csv", File("link2.csv"));
  EXPECT_EQ(WriteTarget(File("link2.csv")), File("data/real.csv"));
  const TProvenance made = TProvenance::Of("study", "x");
  // Writing through two links must follow the chain to its end. The sidecar is then found whether
  // the result is named by a link or by its own path, as the check through target shows.
  ASSERT_FALSE(WriteProvenance(File("link2.csv"), made));
  EXPECT_TRUE(fs::exists(target + ".provenance"));
  EXPECT_FALSE(fs::exists(File("link2.csv.provenance")));
  EXPECT_TRUE(fs::is_symlink(File("link.csv")));
  EXPECT_EQ(CheckProvenance(target, made), "");
  // A dangling link names the file a write makes.
  fs::create_symlink("data/new.csv", File("dangling.csv"));
  EXPECT_EQ(WriteTarget(File("dangling.csv")), File("data/new.csv"));
  EXPECT_EQ(WriteTarget(File("plain.csv")), File("plain.csv"));
}

TEST_F(ResultFiles, OutputsThatAreInputsOrEachOtherClash) {
  const std::string study = Write("grid.study", "step\n");
  // A hard link has its own name but the same inode, and no path comparison can reveal that. The
  // symbolic link in the next line is the case that following links would reveal.
  fs::create_hard_link(study, File("hard.csv"));
  fs::create_symlink("grid.study", File("soft.csv"));
  Write("old.csv", "x");
  struct TCase {
    std::vector<std::pair<std::string, std::string>> Outputs;  // path, role
    std::string Clash;                                         // "" for none
  };
  const std::string g = File("grid.study");
  // The message names the later output first and then what it collides with. In the case with /./
  // neither spelling exists yet, so there is no inode to compare, and the two paths must still be
  // recognised as one file.
  const TCase cases[] = {
      {{{g, "-o"}}, "-o " + g + " is the same file as the study file " + g},
      {{{File("hard.csv"), "-o"}}, "-o " + File("hard.csv") + " is the same file as the study file " + g},
      {{{File("soft.csv"), "--plot"}}, "--plot " + File("soft.csv") + " is the same file as the study file " + g},
      {{{File("out.csv"), "-o"}, {FDir + "/./out.csv", "--plot"}},
       "--plot " + FDir + "/./out.csv is the same file as -o " + File("out.csv")},
      {{{File("old.csv"), "-o"}, {File("old.csv"), "--traces"}},
       "--traces " + File("old.csv") + " is the same file as -o " + File("old.csv")},
      {{{File("out.csv"), "-o"}, {File("plot.svg"), "--plot"}, {File("traces.svg"), "--traces"}}, ""},
      {{{"/dev/null", "-o"}, {"/dev/null", "--plot"}}, ""},  // a device holds nothing to overwrite
  };
  for (const TCase& c : cases) {
    // Each case gets its own checker, since files added to one accumulate, as the resume checks
    // below rely on.
    TFileChecks files;
    files.Input(g, "the study file");
    for (const auto& [path, role] : c.Outputs) files.Output(path, role);
    const std::optional<TFileProblem> problem = files.Check();
    if (c.Clash.empty()) {
      EXPECT_FALSE(problem) << problem->Message;
    } else {
      ASSERT_TRUE(problem) << c.Clash;
      EXPECT_EQ(problem->Kind, TFileProblemKind::Clash);
      EXPECT_EQ(problem->Message, c.Clash);
    }
  }
  // The file a resume completes is its own input, and no one else's.
  TFileChecks resume;
  resume.Input(g, "the study file");
  // old.csv is registered once as both input and output, so it does not clash with itself. Adding
  // it again as a plot does clash, and Check can be called repeatedly as the set grows.
  resume.InputOutput(File("old.csv"), "-o");
  EXPECT_FALSE(resume.Check());
  resume.Output(File("old.csv"), "--plot");
  ASSERT_TRUE(resume.Check());
  EXPECT_EQ(resume.Check()->Message, "--plot " + File("old.csv") + " is the same file as -o " + File("old.csv"));
}

TEST_F(ResultFiles, UnusableOutputsAreFoundBeforeAnythingRuns) {
  fs::create_directory(File("folder"));
  struct TCase {
    std::string Path;
    std::string Reason;
  };
  // /dev/full can be opened, and only writing to it fails with this error, so a check that merely
  // opened the output would not give that reason.
  const TCase cases[] = {
      {File("folder"), "Is a directory"},
      {File("no-such-folder/plot.svg"), "No such file or directory"},
      {File("folder/"), "Is a directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const TCase& c : cases) {
    TFileChecks files;
    // A usable output comes first, so the problem reported has to be that of the second path and
    // not just of the first one examined.
    files.Output(File("fine.csv"), "-o");
    files.Output(c.Path, "--plot");
    const std::optional<TFileProblem> problem = files.Check();
    ASSERT_TRUE(problem) << c.Path;
    EXPECT_EQ(problem->Kind, TFileProblemKind::Unusable);
    EXPECT_EQ(problem->Message, c.Path + ": " + c.Reason);
  }
  TFileChecks fine;
  fine.Output("/dev/null", "-o");
  fine.Output(File("folder/new.svg"), "--plot");
  EXPECT_FALSE(fine.Check());
  EXPECT_FALSE(fs::exists(File("folder/new.svg")));  // checked, not made
  EXPECT_TRUE(IsRegularOrNew(File("folder/new.svg")));
  EXPECT_FALSE(IsRegularOrNew("/dev/null"));
  EXPECT_FALSE(IsRegularOrNew(File("folder")));
  EXPECT_FALSE(IsRegularOrNew(""));
}

TEST_F(ResultFiles, ASecondWriterLearnsWhoHoldsTheLock) {
  const std::string out = File("out.csv");
  std::string error;
  std::optional<TOutputLock> first = TOutputLock::Take(out, "vanesim-cli study grid.study -o out.csv", error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(fs::exists(out + ".lock"));
  const std::string holder = out + " is being written by process " + std::to_string(getpid()) + " on ";
  // The same process is refused too, so two writers inside one process are kept apart as well. The
  // lock lasts as long as the object in first, which must stay alive through these checks.
  EXPECT_FALSE(TOutputLock::Take(out, "another", error));
  EXPECT_EQ(error.find(holder), 0u) << error;
  EXPECT_TRUE(error.ends_with(" UTC: vanesim-cli study grid.study -o out.csv")) << error;
  ASSERT_TRUE(TOutputLock::WrittenBy(out));
  // error still holds the message of the refused Take, and WrittenBy must report the holder in the
  // same words.
  EXPECT_EQ(*TOutputLock::WrittenBy(out), error);
  // Through a link it is the same lock.
  fs::create_symlink("out.csv", File("link.csv"));
  EXPECT_FALSE(TOutputLock::Take(File("link.csv"), "another", error));

  // Destroying the holder both releases the lock and removes its file, unlike the killed holder in
  // the next test.
  first.reset();
  EXPECT_FALSE(fs::exists(out + ".lock"));
  EXPECT_FALSE(TOutputLock::WrittenBy(out));
  EXPECT_TRUE(TOutputLock::Take(out, "again", error)) << error;
}

TEST_F(ResultFiles, AKilledHolderLeavesNoLock) {
  const std::string out = File("out.csv");
  // The pipe orders the two processes: the parent blocks in read until the child has tried to take
  // the lock, so no sleep is needed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    std::optional<TOutputLock> lock = TOutputLock::Take(out, "the child", error);
    const char said = lock ? 'y' : 'n';
    if (write(ready[1], &said, 1) != 1) _exit(1);
    // The child keeps the lock while it waits for the signal. Both of its exits use _exit, so it
    // neither returns into gtest nor runs the fixture's teardown on the shared folder.
    pause();
    _exit(0);
  }
  char said = 0;
  ASSERT_EQ(read(ready[0], &said, 1), 1);
  ASSERT_EQ(said, 'y');
  std::string error;
  EXPECT_FALSE(TOutputLock::Take(out, "the parent", error));
  EXPECT_EQ(error.find(out + " is being written by process " + std::to_string(child) + " on "), 0u) << error;
  // SIGKILL cannot be caught, so no destructor runs in the child. waitpid then makes sure that the
  // process is gone, and its lock with it, before the lock is examined.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(fs::exists(out + ".lock"));  // the file stays, its lock does not
  // Whether someone is writing is decided by the lock and not by the existence of its file, so a
  // leftover file does not block the next Take.
  EXPECT_FALSE(TOutputLock::WrittenBy(out));
  std::optional<TOutputLock> taken = TOutputLock::Take(out, "the parent", error);
  EXPECT_TRUE(taken) << error;
}

TEST_F(ResultFiles, NoLockWhereNoLockFileCanBeMade) {
  std::string error;
  EXPECT_FALSE(TOutputLock::Take(File("no-such-folder/out.csv"), "x", error));
  EXPECT_EQ(error, "cannot lock " + File("no-such-folder/out.csv") + ": " + File("no-such-folder/out.csv") +
                       ".lock: No such file or directory");
}

}  // namespace
