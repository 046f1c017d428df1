/*
 * Checks the files of a speech recogniser by their headers and text, and turns two YAML paths into
 * a scene::SpeechModelDef. read_speech_model opens each model file that is not pending and hands
 * it to speech_model_file_problem, which picks a header parser by the file's name. That parser
 * steps through the header with a ModelReader and works out the length the file must have; a
 * shorter file is refused, a longer one passes. The dictionary comes last, through
 * dictionary_problem. A definition is returned only when no check that was run has failed.
 */
#include "bundle/speech_model.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "bundle/limits.h"
#include "bundle/node_reader.h"

namespace bundle {

namespace {

// Reads little-endian 32-bit numbers and strings of a model file in turn.
class ModelReader {
 public:
  // Keeps a reference, so the asset must outlive the reader.
  explicit ModelReader(const base::Asset& file) : m_file(file) {}
  std::int64_t at() const { return m_at; }
  void skip_to(std::int64_t at) { m_at = at; }
  // Rounds up to the next multiple of four: 13 becomes 16, and 16 stays 16.
  void align4() { m_at = (m_at + 3) & ~std::int64_t(3); }
  std::optional<std::uint32_t> u32() {
    std::uint32_t v = 0;
    // The position moves only after a full read, so a failed call leaves it where it was.
    if (m_file.read_at(m_at, &v, sizeof v) != sizeof v) return std::nullopt;
    m_at += sizeof v;
    return v;
  }
  std::optional<std::string> bytes(std::size_t count) {
    // The buffer is allocated before the read, so callers must bound `count` first;
    // weights_file_size caps it at kMaxHeader.
    std::string bytes(count, '\0');
    if (m_file.read_at(m_at, bytes.data(), count) != static_cast<std::int64_t>(count))
      return std::nullopt;
    m_at += static_cast<std::int64_t>(count);
    return bytes;
  }
  // The bytes up to and with the first `end` within `limit` bytes, or nothing.
  std::optional<std::string> until(char end, std::size_t limit) {
    std::string bytes(limit, '\0');
    const auto got = m_file.read_at(m_at, bytes.data(), bytes.size());
    // A short read is normal here, as the file may end within `limit` bytes; the search then
    // covers what was read.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const auto found = bytes.find(end);
    if (found == std::string::npos) return std::nullopt;
    bytes.resize(found + 1);
    // Steps just past `end`, although up to `limit` bytes were read, so the next read starts at
    // the following field.
    m_at += static_cast<std::int64_t>(bytes.size());
    return bytes;
  }

 private:
  const base::Asset& m_file;
  std::int64_t m_at = 0;
};

constexpr std::uint32_t kByteOrderMark = 0x11223344;
constexpr std::size_t kMaxHeader = 4096;
constexpr std::uint32_t kMaxCount = 1u << 24;  // of anything in a model file

const char* const kCutShort = "is cut short";

// The size of the file read as `name`, from its header; nothing when it is not one.
// means, variances, transition_matrices: a text header ending in "endhdr\n", a byte order
// mark, the counts (the Gaussians' end with a vector length per feature stream), the number
// of values, the values (32-bit floats) and a checksum.
std::optional<std::int64_t> parameter_file_size(const base::Asset& file, bool per_feature) {
  ModelReader in(file);
  std::string head(kMaxHeader, '\0');
  const auto got = file.read_at(0, head.data(), head.size());
  head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const auto end = head.find("endhdr\n");
  if (head.rfind("s3\n", 0) != 0 || end == std::string::npos) return std::nullopt;
  // Seven is the length of "endhdr\n", so reading goes on at the first binary byte.
  in.skip_to(static_cast<std::int64_t>(end + 7));
  // An empty optional also differs from the mark, so a file that ends here is refused by the same
  // test.
  if (in.u32() != kByteOrderMark) return std::nullopt;
  std::optional<std::uint32_t> features;
  for (int i = 0; i < 3; ++i) {
    const auto v = in.u32();
    if (!v) return std::nullopt;
    // The second of the three counts is the number of feature streams, which says how many vector
    // lengths follow in the Gaussians' files.
    if (i == 1) features = v;
  }
  if (per_feature) {
    // Bounds the loop below, since the count comes straight from the file.
    if (*features > 64) return std::nullopt;
    for (std::uint32_t i = 0; i < *features; ++i)
      if (!in.u32()) return std::nullopt;
  }
  const auto values = in.u32();
  if (!values || *values > kMaxCount * 16) return std::nullopt;
  const bool checksum = head.substr(0, end).find("chksum0 yes") != std::string::npos;
  // The reader now stands at the first value. With 1000 values from offset 100 the file needs 100
  // + 4000 = 4100 bytes, or 4104 when the header announces a checksum.
  return in.at() + std::int64_t(*values) * 4 + (checksum ? 4 : 0);
}

// mdef, the binary model definition: "BMDF", a text description, ten counts, the phone names,
// the context tree, the phones and the state sequences.
std::optional<std::int64_t> definition_file_size(const base::Asset& file) {
  ModelReader in(file);
  const auto magic = in.until('\n', kMaxHeader);
  if (!magic || magic->rfind("BMDF", 0) != 0) return std::nullopt;
  // Skips the description line by line. It ends at the closing line, or with a refusal when the
  // file runs out or a line is longer than kMaxHeader.
  while (true) {
    const auto line = in.until('\n', kMaxHeader);
    if (!line) return std::nullopt;
    if (*line == "END FILE FORMAT DESCRIPTION\n") break;
  }
  // The counts start on a four-byte boundary after text of any length; without this step they
  // would be read from shifted bytes.
  in.align4();
  std::uint32_t counts[10];
  for (auto& c : counts) {
    const auto v = in.u32();
    // Each count is capped at 2^24, so the largest product below, sequences times emitting times
    // 2, stays at 2^49 and fits 64 bits.
    if (!v || *v > kMaxCount) return std::nullopt;
    c = *v;
  }
  const auto [phones_ci, phones, emitting] = std::tuple{counts[0], counts[1], counts[2]};
  const std::uint32_t sequences = counts[6], tree = counts[8];
  // The names have no length of their own, so they must be stepped over one at a time; each may
  // take 64 bytes with its closing zero.
  for (std::uint32_t i = 0; i < phones_ci; ++i)
    if (!in.until('\0', 64)) return std::nullopt;
  in.align4();
  // The first factor of each product is widened to 64 bits, because a product of two 32-bit counts
  // could wrap.
  return in.at() + std::int64_t(tree) * 8 + std::int64_t(phones) * 12 +
         std::int64_t(sequences) * emitting * 2;
}

// sendump, the mixture weights: a header of length-prefixed strings ending with an empty one,
// the numbers of codewords and of senones, then one byte per senone, codeword and feature.
std::optional<std::int64_t> weights_file_size(const base::Asset& file) {
  ModelReader in(file);
  // Stays 1 when the header has no "feature_count " entry.
  std::uint32_t features = 1;
  bool clustered = false;
  for (int i = 0;; ++i) {
    const auto length = in.u32();
    // The index test stops a header that never reaches its empty string: the terminator must be
    // among the first 65 lengths.
    if (!length || i > 64 || *length > kMaxHeader) return std::nullopt;
    if (*length == 0) break;
    const auto text = in.bytes(*length);
    if (!text) return std::nullopt;
    // The prefix is 14 characters long, so "feature_count 3" is parsed from its "3".
    if (text->rfind("feature_count ", 0) == 0)
      features = std::strtoul(text->c_str() + 14, nullptr, 10);
    if (text->rfind("cluster_count ", 0) == 0)
      clustered = std::strtoul(text->c_str() + 14, nullptr, 10) != 0;
  }
  const auto codewords = in.u32();
  const auto senones = in.u32();
  if (!codewords || !senones || *codewords > 256 || *senones > kMaxCount || features > 64)
    return std::nullopt;
  // Clustered weights are laid out otherwise; only their header is checked.
  if (clustered) return in.at();
  // For 3 features, 256 codewords and 5000 senones this adds 3,840,000 bytes to the header. The
  // caps above keep the product within 2^38.
  return in.at() + std::int64_t(features) * *codewords * *senones;
}

// The casts are needed because the character functions are undefined for a negative char, which a
// byte above 127 may be.
bool is_word_char(char c) {
  return std::islower(static_cast<unsigned char>(c)) ||
         std::isdigit(static_cast<unsigned char>(c)) || c == '\'' || c == '-';
}

// "word" or "word(2)".
bool is_dictionary_word(std::string_view w) {
  if (const auto paren = w.find('('); paren != std::string_view::npos) {
    const std::string_view n = w.substr(paren + 1);
    // Two characters are the least that hold a digit and the closing parenthesis, so "word()" is
    // refused here.
    if (n.size() < 2 || n.back() != ')') return false;
    for (char c : n.substr(0, n.size() - 1))
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    w = w.substr(0, paren);
  }
  // Catches a bare "(2)", whose word part is empty once the suffix is cut.
  if (w.empty()) return false;
  for (char c : w)
    if (!is_word_char(c)) return false;
  return true;
}

}  // namespace

std::string speech_model_file_problem(const std::string& name, const base::Asset& file) {
  if (file.size() <= 0) return "is empty";
  std::optional<std::int64_t> size;
  if (name == "means" || name == "variances")
    size = parameter_file_size(file, true);
  else if (name == "transition_matrices")
    size = parameter_file_size(file, false);
  else if (name == "mdef")
    size = definition_file_size(file);
  else if (name == "sendump")
    size = weights_file_size(file);
  else
    return {};
  if (!size) return "is not a speech model file of its kind, or is cut short in its header";
  if (file.size() < *size)
    return std::string(kCutShort) + " (" + std::to_string(file.size()) + " bytes of " +
           std::to_string(*size) + ")";
  return {};
}

// Stops at the first bad line. Blank lines are skipped but still counted, so the number matches
// the file.
std::optional<DictionaryProblem> dictionary_problem(std::string_view text) {
  int line = 0, words = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // A last line without a newline ends at the end of the text; `at` then passes the size and the
    // loop stops.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view row = text.substr(at, end - at);
    at = end + 1;
    ++line;
    if (row.empty()) continue;
    const auto space = row.find(' ');
    if (space == std::string_view::npos || !is_dictionary_word(row.substr(0, space)))
      return DictionaryProblem{line, "expected a word in lower case, then its phones"};
    // The phones keep their leading blank, and the loop skips blanks, so several between phones do
    // no harm. Other characters must be upper-case letters: "AH" passes, "AH0" does not.
    std::string_view phones = row.substr(space);
    bool any = false;
    for (char c : phones) {
      if (c == ' ') continue;
      if (!std::isupper(static_cast<unsigned char>(c)))
        return DictionaryProblem{line, "the phones of '" + std::string(row.substr(0, space)) +
                                           "' must be upper-case names"};
      any = true;
    }
    // Reached for a word followed by nothing but blanks.
    if (!any)
      return DictionaryProblem{line, "'" + std::string(row.substr(0, space)) + "' has no phones"};
    ++words;
  }
  if (words == 0) return DictionaryProblem{1, "the dictionary has no words"};
  return std::nullopt;
}

// `pending` is looked up by path and its sizes are not used here. A pending file is taken as on
// its way and is not opened.
std::optional<scene::SpeechModelDef> read_speech_model(
    Context& cx, const YamlNode& node, FileOpener& files,
    const std::map<std::string, std::int64_t>& pending) {
  Context::Scope scope(cx, "speech");
  MapReader map(cx, node, {"model", "dictionary"});
  if (!map.is_map()) return std::nullopt;
  // Both keys are fetched before either is tested, and likewise both paths below, so that one
  // mistake does not hide the other.
  const YamlNode* model = map.require("model");
  const YamlNode* dictionary = map.require("dictionary");
  if (!model || !dictionary) return std::nullopt;
  const auto folder = read_path(cx, *model);
  const auto dict = read_path(cx, *dictionary);
  if (!folder || !dict) return std::nullopt;
  const auto model_def = [&] {
    return scene::SpeechModelDef{files.source().disk_path(*folder),
                                 files.source().disk_path(*dict)};
  };
  bool ok = true;
  bool arriving = pending.count(*dict) > 0;
  for (const char* name : kSpeechModelFiles) {
    const std::string path = *folder + "/" + name;
    if (pending.count(path)) {
      arriving = true;
      continue;
    }
    const OpenedFile opened = files.open(path);
    if (!opened.asset) {
      // Adds no second message when `told` is set, but the file still counts as failed.
      if (!opened.told) cx.error(*model, describe_refusal(path, opened));
      ok = false;
      continue;
    }
    if (const auto problem = speech_model_file_problem(name, *opened.asset); !problem.empty()) {
      cx.error(*model, "'" + path + "' " + problem);
      ok = false;
    }
  }
  // With something pending, the answer rests on the model files that could be opened; the
  // dictionary's text is not read.
  if (arriving) return ok ? std::optional(model_def()) : std::nullopt;
  const OpenedFile opened = files.open(*dict);
  if (!opened.asset) {
    if (!opened.told) cx.error(*dictionary, describe_refusal(*dict, opened));
    return std::nullopt;
  }
  bool too_large = false;
  const auto text = read_whole(*opened.asset, limits::kMaxFileBytes, too_large);
  if (!text) {
    cx.error(*dictionary, "'" + *dict + "' cannot be read" + (too_large ? " (too large)" : ""));
    return std::nullopt;
  }
  if (const auto problem = dictionary_problem(*text)) {
    // Added to the problem list directly, because the line belongs to the dictionary and not to
    // the YAML node.
    cx.problems().add(*dict, problem->line, problem->message);
    return std::nullopt;
  }
  // Tested only now, so that faults in the model files and in the dictionary are reported in one
  // run.
  if (!ok) return std::nullopt;
  return model_def();
}

}  // namespace bundle
