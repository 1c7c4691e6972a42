/*
 * Records what made a result file as KEY=VALUE lines in a sidecar, and later compares such a
 * record with what a command would write now. A writer builds the entries, turns them into text
 * and puts them in place by a rename; a checker reads the sidecar with a size limit, parses it
 * strictly and reports the first difference in words. The same key and value rules serve both
 * directions, so text that was written can be parsed back to equal entries. Failures of reading,
 * parsing and comparing come back as messages, with "" for success.
 */
#include "result_provenance.h"

#include <nettle/sha2.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "output_checks.h"
#include "quoted_text.h"
#include "text_file.h"
#include "vanesim_version.h"

namespace {

// A sidecar is a few lines; anything much larger is not one.
constexpr size_t kMaxSidecarBytes = 64 * 1024;

// The ranges are spelled out, so the answer does not depend on the locale as std::islower would.
bool IsKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A line break inside a value would split its entry in two when the sidecar is read back. An empty
// value passes, and so does one that contains '='.
bool IsValue(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

// Long values (hashes) are shortened in messages to their ends.
std::string Brief(const std::string& value) {
  // Up to 24 characters are shown whole; a 64-digit hash becomes its first 10 digits, "..." and
  // its last 6. The cut comes before Printable, so it cannot fall inside an escape.
  if (value.size() <= 24) return Printable(value);
  return Printable(value.substr(0, 10)) + "..." + Printable(value.substr(value.size() - 6));
}

// At most kMaxSidecarBytes of `path` into `text`: "" when it is all there, else why not (a device
// that never ends is no sidecar).
std::string ReadSmallFile(const std::string& path, std::string& text) {
  text.clear();
  errno = 0;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return TIoError::FromErrno(TIoAction::Open, path, errno).Reason;
  char buffer[4096];
  size_t got = 0;
  // The size is tested before each append, so the text can pass the limit by at most one buffer.
  // That is how a file of exactly 65536 bytes, which is accepted, is told from a longer one.
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() <= kMaxSidecarBytes) {
    text.append(buffer, got);
  }
  // Taken before fclose, which may change errno; EIO stands in when the failed read left no
  // reason.
  const int failed = std::ferror(in) ? (errno ? errno : EIO) : 0;
  std::fclose(in);
  if (failed) return TIoError::FromErrno(TIoAction::Read, path, failed).Reason;
  if (text.size() > kMaxSidecarBytes) return "not a provenance file (longer than 64 kB)";
  return "";
}

}  // namespace

TProvenance TProvenance::Of(std::string_view command, std::string_view inputText) {
  TProvenance p;
  p.Set("program", "vanesim " VANESIM_VERSION);
  p.Set("command", command);
  p.Set("input_sha256", Sha256Hex(inputText));
  return p;
}

void TProvenance::Set(std::string_view key, std::string_view value) {
  // Checked before anything is changed, so a throw leaves the entries as they were. Replacing a
  // value keeps the entry's place, and with it the order of the sidecar's lines.
  if (!IsKey(key) || !IsValue(value)) throw std::invalid_argument("a provenance entry needs a word key, a line value");
  for (TProvenanceEntry& entry : FEntries) {
    if (entry.Key == key) {
      entry.Value = value;
      return;
    }
  }
  FEntries.push_back({std::string(key), std::string(value)});
}

// The pointer leads into the entry list, so a later Set may leave it dangling when it adds an
// entry.
const std::string* TProvenance::Find(std::string_view key) const {
  for (const TProvenanceEntry& entry : FEntries) {
    if (entry.Key == key) return &entry.Value;
  }
  return nullptr;
}

std::string TProvenance::Text() const {
  // Who reads the sidecar again depends on what the file is: a study's CSV is checked when it is
  // resumed, merged or analysed, a tune's when it is resumed; nothing reads it back of the other
  // files (a response's table, an analysis's estimates), which it only describes.
  const std::string* command = Find("command");
  const char* checked = command == nullptr            ? nullptr
                        : *command == "study"         ? "vanesim checks it (study --resume, --merge, analyze)"
                        : *command == "tune"          ? "vanesim checks it (tune --resume)"
                                                      : nullptr;
  std::string out = "# What made the file of this name without .provenance; ";
  out += checked != nullptr ? checked : "a record for its reader: vanesim does not read it back";
  out += ".\n";
  for (const TProvenanceEntry& entry : FEntries) out += entry.Key + "=" + entry.Value + "\n";
  return out;
}

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : digest) {
    // The high four bits come first, so the byte 0x5e gives "5e" and the 32 bytes give 64 digits.
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

bool ParseProvenance(std::string_view text, TProvenance& provenance, std::string& error) {
  provenance = TProvenance{};
  // Entries gather here and are handed over only at the end, so a malformed text leaves
  // `provenance` empty rather than half filled.
  TProvenance read;
  size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    ++line;
    const size_t end = text.find('\n', pos);
    // A missing line end is refused because the last value may have been cut short. An empty text
    // has no lines and parses to no entries.
    if (end == std::string_view::npos) {
      error = "line " + std::to_string(line) + ": the last line has no line end";
      return false;
    }
    const std::string_view content = text.substr(pos, end - pos);
    pos = end + 1;
    if (content.empty() || content.front() == '#') continue;
    // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c". Without one,
    // std::min makes the whole line the key, and the npos test below refuses it before the value
    // is taken.
    const size_t equals = content.find('=');
    const std::string_view key = content.substr(0, std::min(equals, content.size()));
    if (equals == std::string_view::npos || !IsKey(key) || !IsValue(content.substr(equals + 1))) {
      error = "line " + std::to_string(line) + ": not KEY=VALUE";
      return false;
    }
    // Set would quietly replace the earlier value, so a repeated key has to be caught before it.
    if (read.Find(key)) {
      error = "line " + std::to_string(line) + ": " + std::string(key) + " is there twice";
      return false;
    }
    read.Set(key, content.substr(equals + 1));
  }
  provenance = std::move(read);
  return true;
}

std::string ProvenanceDifference(const TProvenance& found, const TProvenance& wanted,
                                 std::span<const std::string_view> ignored) {
  auto skipped = [&](const std::string& key) {
    return std::find(ignored.begin(), ignored.end(), key) != ignored.end();
  };
  for (const TProvenanceEntry& entry : wanted.Entries()) {
    if (skipped(entry.Key)) continue;
    const std::string* there = found.Find(entry.Key);
    if (!there) return entry.Key + " is missing from the file's provenance (here it is " + Brief(entry.Value) + ")";
    if (*there != entry.Value) {
      return entry.Key + " is " + Brief(*there) + " in the file's provenance, " + Brief(entry.Value) + " here";
    }
  }
  // The first loop cannot see keys that only `found` has, so this one looks for them. Values need
  // no second comparison, and the order of the entries does not matter in either loop.
  for (const TProvenanceEntry& entry : found.Entries()) {
    if (!skipped(entry.Key) && !wanted.Find(entry.Key)) {
      return entry.Key + "=" + Brief(entry.Value) + " is in the file's provenance, which this command does not set";
    }
  }
  return "";
}

std::string ProvenancePath(const std::string& result) { return WriteTarget(result) + ".provenance"; }

std::optional<TIoError> WriteProvenance(const std::string& result, const TProvenance& provenance) {
  const std::string sidecar = ProvenancePath(result);
  // The temporary file is in the sidecar's own folder, since rename does not work across file
  // systems. The process number keeps two processes on one machine from writing to the same one.
  const std::string fresh = sidecar + ".new-" + std::to_string(getpid());
  if (std::optional<TIoError> error = WriteTextFile(fresh, provenance.Text())) {
    std::remove(fresh.c_str());
    return error;
  }
  errno = 0;
  if (std::rename(fresh.c_str(), sidecar.c_str()) != 0) {
    // Saved before the clean-up, which may overwrite errno. The error names the sidecar, the path
    // the caller knows about, not the temporary file.
    const int reason = errno;
    std::remove(fresh.c_str());
    return TIoError::FromErrno(TIoAction::Write, sidecar, reason);
  }
  return std::nullopt;
}

void RemoveProvenance(const std::string& result) {
  const std::string sidecar = ProvenancePath(result);
  // std::remove also deletes empty folders, hence the test first. A sidecar that is not there
  // passes the test, and the failed removal is ignored.
  if (IsRegularOrNew(sidecar)) std::remove(sidecar.c_str());
}

std::string CheckProvenance(const std::string& result, const TProvenance& wanted,
                            std::span<const std::string_view> ignored) {
  const std::string sidecar = ProvenancePath(result);
  // Only ENOENT counts as missing. Other failures of access go on to the read below, which reports
  // its own reason if it fails too.
  if (access(sidecar.c_str(), F_OK) != 0 && errno == ENOENT) {
    return Printable(result) + " has no provenance: " + Printable(sidecar) +
           " is missing, so nothing tells what made it";
  }
  std::string text;
  if (const std::string failed = ReadSmallFile(sidecar, text); !failed.empty())
    return Printable(sidecar) + ": " + failed;
  TProvenance found;
  std::string error;
  if (!ParseProvenance(text, found, error)) return Printable(sidecar) + ": " + error;
  if (const std::string differs = ProvenanceDifference(found, wanted, ignored); !differs.empty()) {
    return Printable(result) + " was made by something else: " + differs + " (" + Printable(sidecar) + ")";
  }
  return "";
}
