#pragma once
// Where a script's printed text goes: standard output for vanesim-cli, a string for a window
// that shows what a script printed, nowhere for a study run. The runner hands over its text in
// pieces, in order; a sink adds nothing and changes nothing.

#include <cstdio>
#include <string>
#include <string_view>

class TScriptOutput {
 public:
  virtual void Write(std::string_view text) = 0;

 protected:
  ~TScriptOutput() = default;
};

// Into a C stream, as it comes (the stream's own buffering applies; errors show in ferror).
class TFileOutput final : public TScriptOutput {
 public:
  explicit TFileOutput(std::FILE* stream) : FStream(stream) {}
  void Write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), FStream); }

 private:
  std::FILE* FStream;
};

// Appended to a string the caller reads.
class TStringOutput final : public TScriptOutput {
 public:
  void Write(std::string_view text) override { FText += text; }
  const std::string& Text() const { return FText; }
  void Clear() { FText.clear(); }

 private:
  std::string FText;
};

// Dropped: a run whose printing nobody reads.
class TNullOutput final : public TScriptOutput {
 public:
  void Write(std::string_view /*text*/) override {}
};
