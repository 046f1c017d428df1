#include "speech.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "process.h"

namespace coursec {

namespace {

// Bump when the processing below changes, so that cached speech is made again.
constexpr const char* kPipelineVersion = "speech-3";

std::string hex_hash(const std::string& s) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string scheme_string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::filesystem::path temp_path(const std::filesystem::path& dir, const std::string& stem,
                                const char* ext) {
  return dir / (stem + "." + std::to_string(::getpid()) + ext);
}

}  // namespace

SpeechMaker::SpeechMaker(std::filesystem::path cache_dir) : m_cache(std::move(cache_dir)) {
  std::filesystem::create_directories(m_cache);
}

std::string SpeechMaker::cache_key(const std::string& what) const {
  return hex_hash(std::string(kPipelineVersion) + "\n" + what);
}

bool SpeechMaker::cached(const std::string& text, const Voice& voice) const {
  const std::string key = cache_key(voice.key() + "\n" + text);
  return std::filesystem::exists(m_cache / (key + ".wav")) &&
         std::filesystem::exists(m_cache / (key + "-slow.wav"));
}

std::optional<SpeechFiles> SpeechMaker::finish(const std::filesystem::path& raw,
                                               const std::string& key, int pitch_cents,
                                               double tempo, std::string& error) const {
  const SpeechFiles files{m_cache / (key + ".wav"), m_cache / (key + "-slow.wav")};
  const auto normal_tmp = temp_path(m_cache, key, ".tmp.wav");
  const auto slow_tmp = temp_path(m_cache, key, "-slow.tmp.wav");
  // Mono, trimmed of silence at both ends, pitch and tempo of the voice, the course's rate,
  // levelled to -3 dB peak, 32-bit float.
  auto sox = [&](const std::filesystem::path& out, double t) {
    std::vector<std::string> argv = {
        "sox",        raw.string(), "-b",     "32",       "-e",      "floating-point",
        out.string(), "remix",      "-",      "highpass", "70",      "silence",
        "1",          "0.02",       "0.3%",   "reverse",  "silence", "1",
        "0.02",       "0.3%",       "reverse"};
    if (pitch_cents != 0) argv.insert(argv.end(), {"pitch", std::to_string(pitch_cents)});
    if (t != 1.0) argv.insert(argv.end(), {"tempo", "-s", std::to_string(t)});
    argv.insert(argv.end(), {"rate", "-v", std::to_string(kSpeechRate), "gain", "-n", "-3"});
    return run_program(argv, error);
  };
  const bool ok = sox(normal_tmp, tempo) && sox(slow_tmp, tempo * kSlowTempo);
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(normal_tmp, files.normal, ec);
    if (!ec) std::filesystem::rename(slow_tmp, files.slow, ec);
  }
  std::filesystem::remove(normal_tmp);
  std::filesystem::remove(slow_tmp);
  if (!ok) return std::nullopt;
  if (ec) {
    error = "cannot store speech in " + m_cache.string() + ": " + ec.message();
    return std::nullopt;
  }
  return files;
}

std::optional<SpeechFiles> SpeechMaker::synthesize(const std::string& text, const Voice& voice,
                                                   std::string& error) const {
  const std::string key = cache_key(voice.key() + "\n" + text);
  if (cached(text, voice))
    return SpeechFiles{m_cache / (key + ".wav"), m_cache / (key + "-slow.wav")};

  const auto raw = temp_path(m_cache, key, ".raw.wav");
  const auto input = temp_path(m_cache, key, ".txt");
  bool ok = false;
  if (voice.engine == Engine::Festival) {
    std::ofstream(input) << "(voice_" << voice.name << ")\n(set! u (Utterance Text "
                         << scheme_string(text) << "))\n(utt.synth u)\n(utt.save.wave u "
                         << scheme_string(raw.string()) << " 'riff)\n";
    ok = run_program({"festival", "-b", input.string()}, error);
  } else if (voice.engine == Engine::Flite) {
    std::ofstream(input) << text << '\n';
    ok = run_program({"flite", "-voice", voice.name, "-f", input.string(), "-o", raw.string()},
                     error);
  } else {
    std::ofstream(input) << text << '\n';
    ok = run_program({"espeak-ng", "-v", voice.name, "-f", input.string(), "-w", raw.string()},
                     error);
  }
  std::optional<SpeechFiles> files;
  if (ok) files = finish(raw, key, voice.pitch_cents, voice.tempo, error);
  std::filesystem::remove(raw);
  std::filesystem::remove(input);
  if (!files) error = "cannot synthesize \"" + text + "\" with " + voice.key() + ": " + error;
  return files;
}

std::optional<SpeechFiles> SpeechMaker::from_recording(const std::filesystem::path& recording,
                                                       std::string& error) const {
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(recording, ec);
  const auto size = std::filesystem::file_size(recording, ec);
  if (ec) {
    error = "cannot read recording " + recording.string() + ": " + ec.message();
    return std::nullopt;
  }
  const std::string key =
      cache_key("recording\n" + std::filesystem::absolute(recording).string() + "\n" +
                std::to_string(size) + "\n" + std::to_string(stamp.time_since_epoch().count()));
  const SpeechFiles files{m_cache / (key + ".wav"), m_cache / (key + "-slow.wav")};
  if (std::filesystem::exists(files.normal) && std::filesystem::exists(files.slow)) return files;
  auto made = finish(recording, key, 0, 1.0, error);
  if (!made) error = "cannot use recording " + recording.string() + ": " + error;
  return made;
}

std::optional<std::vector<float>> read_speech(const std::filesystem::path& path,
                                              std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    error = "cannot read " + path.string() + ": " + sf_strerror(nullptr);
    return std::nullopt;
  }
  if (info.channels != 1 || info.samplerate != kSpeechRate) {
    sf_close(f);
    error = path.string() + " is not mono at " + std::to_string(kSpeechRate) + " Hz";
    return std::nullopt;
  }
  std::vector<float> samples(static_cast<std::size_t>(info.frames));
  const sf_count_t got = sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  samples.resize(static_cast<std::size_t>(got));
  return samples;
}

}  // namespace coursec
