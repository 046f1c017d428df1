#pragma once

// Speech for the course's lines: synthesized with the speaker's voice, or taken from a
// course maker's recording, then trimmed of leading and trailing silence, resampled to the
// course's rate and levelled. Results are cached by text, voice and pipeline version, so a
// rebuild synthesizes only changed lines.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "voices.h"

namespace coursec {

inline constexpr int kSpeechRate = 44100;
inline constexpr double kRecordingSlowTempo = 0.85;  // a recording's second, slower reading
inline constexpr double kSpeechPeakDb = 3.0;         // below full scale

struct SpeechFiles {
  std::filesystem::path normal;
  std::filesystem::path slow;
};

class SpeechMaker {
 public:
  explicit SpeechMaker(std::filesystem::path cache_dir);

  // Synthesized speech for `text`; nothing on failure, with `error` saying why.
  std::optional<SpeechFiles> synthesize(const std::string& text, const Voice& voice,
                                        std::string& error) const;
  // One reading only, at the voice's own tempo: the grammar narration has no second reading.
  std::optional<std::filesystem::path> synthesize_once(const std::string& text, const Voice& voice,
                                                       std::string& error) const;
  // One reading of each text, each its own file, as synthesize_once makes them; the engine is
  // started once for all the texts that are not cached yet.
  std::optional<std::vector<std::filesystem::path>> synthesize_each(
      const std::vector<std::string>& texts, const Voice& voice, std::string& error) const;
  // A course maker's recording, in any format the audio library reads.
  std::optional<SpeechFiles> from_recording(const std::filesystem::path& recording,
                                            std::string& error) const;
  // Whether the cache already holds this line's speech (both readings, or the one reading of
  // synthesize_once).
  bool cached(const std::string& text, const Voice& voice) const;
  bool cached_once(const std::string& text, const Voice& voice) const;

 private:
  std::string cache_key(const std::string& what) const;
  SpeechFiles files_for(const std::string& key) const;
  bool make_reading(const std::string& text, const Voice& voice, const std::string& key, bool slow,
                    const std::filesystem::path& target, std::string& error) const;
  // A text for the engine, the raw file it writes and the cache file it becomes.
  struct EngineJob {
    std::string text;
    std::filesystem::path raw, target;
  };
  bool run_engine(const std::vector<EngineJob>& jobs, const Voice& voice, double stretch,
                  std::string& error) const;
  std::optional<std::vector<float>> prepare(const std::filesystem::path& raw,
                                            const std::filesystem::path& scratch,
                                            std::string& error) const;
  bool store(std::vector<float> samples, int pitch_cents, double stretch,
             const std::filesystem::path& target, std::string& error) const;
  std::filesystem::path m_cache;
};

// A short hexadecimal digest of `s`, for names of cached files.
std::string content_hash(const std::string& s);

// Writes speech as SpeechMaker caches it (FLAC, 24 bits, mono at kSpeechRate).
bool write_speech(const std::filesystem::path& path, const std::vector<float>& samples,
                  std::string& error);

// Reads a speech file made by SpeechMaker.
std::optional<std::vector<float>> read_speech(const std::filesystem::path& path,
                                              std::string& error);

}  // namespace coursec
