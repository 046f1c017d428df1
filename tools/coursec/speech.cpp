/*
 * Makes the cached speech files, either from text through a speech engine or from a recording.
 * Engine output goes to a raw file, which sox cleans up; the samples are then shifted in pitch,
 * levelled and stored as FLAC under a name hashed from all that shaped them. The recording path
 * joins at the sox step. The cache directory is the state that calls and processes share, so work
 * is done under unique temporary names and a finished file is renamed into place. The presence of
 * a file under its final name is what marks it as done.
 */
#include "speech.h"

#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "process.h"
#include "voice_shift.h"

namespace coursec {

namespace {

// Bump when the processing below changes, so that cached speech is made again.
constexpr const char* kPipelineVersion = "speech-7";

// Quotes and backslashes are escaped because a bare quote in a line would end the Scheme string
// early and Festival would read the rest as code.
std::string scheme_string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Unique per process and call: two workers may make the same line (the same words said twice
// by one speaker), and several builds may share the cache.
std::filesystem::path temp_path(const std::filesystem::path& dir, const std::string& stem,
                                const char* ext) {
  // The process id keeps builds apart and the atomic counter keeps threads of one build apart. A
  // name looks like KEY.4711.0.raw.wav.
  static std::atomic<unsigned> counter{0};
  return dir / (stem + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ext);
}

}  // namespace

bool write_speech(const std::filesystem::path& path, const std::vector<float>& samples,
                  std::string& error) {
  SF_INFO info{};
  info.samplerate = kSpeechRate;
  info.channels = 1;
  // Lossless and a third of the size of float WAV; 24 bits keep the speech far above the
  // Vorbis tracks' own noise.
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    error = "cannot write " + path.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  const auto n = static_cast<sf_count_t>(samples.size());
  // With one channel a frame is one sample, so the sample count can be compared with the frames
  // written.
  const bool ok = sf_writef_float(f, samples.data(), n) == n;
  // sf_close comes first so that it also runs after a short write; with the operands swapped, &&
  // would skip it and leave the file open.
  return sf_close(f) == 0 && ok;
}

// Cached files are named by this digest, so any change to it makes the whole cache miss. Bytes are
// taken as unsigned char, so that those of accented letters are not sign-extended where char is
// signed.
std::string content_hash(const std::string& s) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // 64 bits make 16 hexadecimal digits, padded with zeros, plus the terminator.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

SpeechMaker::SpeechMaker(std::filesystem::path cache_dir) : m_cache(std::move(cache_dir)) {
  // Throws if the directory cannot be created. It uses the member because the parameter has
  // already been moved from.
  std::filesystem::create_directories(m_cache);
}

// The version is part of the hashed text, so a new one changes every key. Old files are then no
// longer found, but they stay on disk.
std::string SpeechMaker::cache_key(const std::string& what) const {
  return content_hash(std::string(kPipelineVersion) + "\n" + what);
}

// Only builds the names; whether the files exist is for the caller to test.
SpeechFiles SpeechMaker::files_for(const std::string& key) const {
  return {m_cache / (key + ".flac"), m_cache / (key + "-slow.flac")};
}

bool SpeechMaker::cached(const std::string& text, const Voice& voice) const {
  const std::string key = cache_key(voice.key() + "\n" + text);
  const SpeechFiles files = files_for(key);
  return std::filesystem::exists(files.normal) && std::filesystem::exists(files.slow);
}

// Uses the same key as cached(), and the normal reading is made with the same settings either way.
// A line made by synthesize therefore counts here, and after synthesize_once only the slow reading
// is left to make.
bool SpeechMaker::cached_once(const std::string& text, const Voice& voice) const {
  return std::filesystem::exists(files_for(cache_key(voice.key() + "\n" + text)).normal);
}

// sox's silence effect, as used here, trims only the start, so the sound is reversed, trimmed
// again and turned back to clear the end. The scratch file is removed on success and failure
// alike. `raw` is left to the caller, because it may be the course maker's own recording.
std::optional<std::vector<float>> SpeechMaker::prepare(const std::filesystem::path& raw,
                                                       const std::filesystem::path& scratch,
                                                       std::string& error) const {
  // Mono, a gentle high-pass against rumble, trimmed of silence at both ends, the course's
  // rate, 32-bit float. Pitch, tempo and level are set afterwards.
  const bool ok = run_program({"sox",
                               raw.string(),
                               "-b",
                               "32",
                               "-e",
                               "floating-point",
                               scratch.string(),
                               "remix",
                               "-",
                               "highpass",
                               "70",
                               "silence",
                               "1",
                               "0.02",
                               "0.3%",
                               "reverse",
                               "silence",
                               "1",
                               "0.02",
                               "0.3%",
                               "reverse",
                               "rate",
                               "-v",
                               std::to_string(kSpeechRate)},
                              error);
  std::optional<std::vector<float>> samples;
  // read_speech accepts only mono at kSpeechRate, which the remix and rate effects above provide.
  if (ok) samples = read_speech(scratch, error);
  std::filesystem::remove(scratch);
  return samples;
}

bool SpeechMaker::store(std::vector<float> samples, int pitch_cents, double stretch,
                        const std::filesystem::path& target, std::string& error) const {
  // The peak is set after the shift, because moving pitch or tempo can change it.
  samples = shift_voice(samples, kSpeechRate, pitch_cents, stretch);
  level_peak(samples, kSpeechPeakDb);
  const auto tmp = temp_path(m_cache, target.stem().string(), ".tmp.flac");
  bool ok = write_speech(tmp, samples, error);
  std::error_code ec;
  // The temporary file lies in the cache directory too, so the rename stays within one directory
  // and replaces the target in one step. Another build sees either no file or a whole one.
  if (ok) std::filesystem::rename(tmp, target, ec);
  // Does nothing after a successful rename; otherwise it clears away the partial file.
  std::filesystem::remove(tmp);
  if (ok && ec) error = "cannot store speech in " + m_cache.string() + ": " + ec.message();
  return ok && !ec;
}

std::optional<SpeechFiles> SpeechMaker::synthesize(const std::string& text, const Voice& voice,
                                                   std::string& error) const {
  const std::string key = cache_key(voice.key() + "\n" + text);
  const SpeechFiles files = files_for(key);
  if (cached(text, voice)) return files;
  // Both readings come from the engine itself at their own speed: an engine that times its
  // own phones keeps them natural, where stretching the finished sound smears them. Only the
  // pitch is moved afterwards.
  for (const bool slow : {false, true}) {
    const std::filesystem::path& target = slow ? files.slow : files.normal;
    // Only the absent reading is made. If the slow one fails, the normal one stays cached and the
    // next call goes straight to the slow one.
    if (!std::filesystem::exists(target) && !make_reading(text, voice, key, slow, target, error))
      return std::nullopt;
  }
  return files;
}

std::optional<std::filesystem::path> SpeechMaker::synthesize_once(const std::string& text,
                                                                  const Voice& voice,
                                                                  std::string& error) const {
  auto each = synthesize_each({text}, voice, error);
  if (!each) return std::nullopt;
  // One text gives exactly one path, so front() exists.
  return each->front();
}

// The result has one path per text, in the order given, whether cached or new. A text that occurs
// twice while uncached gets two jobs with separate raw files, and the second rename simply
// replaces the first result.
std::optional<std::vector<std::filesystem::path>> SpeechMaker::synthesize_each(
    const std::vector<std::string>& texts, const Voice& voice, std::string& error) const {
  std::vector<std::filesystem::path> files;
  std::vector<EngineJob> missing;
  for (const std::string& text : texts) {
    const std::string key = cache_key(voice.key() + "\n" + text);
    files.push_back(files_for(key).normal);
    if (!std::filesystem::exists(files.back()))
      missing.push_back({text, temp_path(m_cache, key, ".raw.wav"), files.back()});
  }
  if (missing.empty()) return files;
  const double stretch = 1.0 / voice.tempo;
  bool ok = run_engine(missing, voice, stretch, error);
  // The loop runs to the end even after a failure, since every raw file has to be removed. Lines
  // stored before the failure stay cached, so another attempt has only the rest to do.
  for (const EngineJob& job : missing) {
    if (ok) {
      auto samples =
          prepare(job.raw, temp_path(m_cache, job.raw.stem().string(), ".prep.wav"), error);
      // The stretch is 1.0 because the engine has already spoken at the voice's tempo; passing it
      // again would apply it twice.
      ok = samples && store(std::move(*samples), voice.pitch_cents, 1.0, job.target, error);
      if (!ok) error = "cannot synthesize \"" + job.text + "\" with " + voice.key() + ": " + error;
    }
    std::filesystem::remove(job.raw);
  }
  if (!ok) return std::nullopt;
  return files;
}

bool SpeechMaker::make_reading(const std::string& text, const Voice& voice, const std::string& key,
                               bool slow, const std::filesystem::path& target,
                               std::string& error) const {
  // Tempo is a speed and stretch a duration, hence the inverse: tempo 1.0 with slow_tempo 0.8
  // gives 1.25, a quarter longer.
  const double stretch = 1.0 / (voice.tempo * (slow ? voice.slow_tempo : 1.0));
  const EngineJob job{text, temp_path(m_cache, key, ".raw.wav"), target};
  bool ok = run_engine({job}, voice, stretch, error);
  std::optional<std::vector<float>> samples;
  if (ok) samples = prepare(job.raw, temp_path(m_cache, key, ".prep.wav"), error);
  std::filesystem::remove(job.raw);
  // `samples` is empty if the engine or prepare failed, so this one test covers both and skips the
  // store.
  ok = samples && store(std::move(*samples), voice.pitch_cents, 1.0, target, error);
  if (!ok) error = "cannot synthesize \"" + text + "\" with " + voice.key() + ": " + error;
  return ok;
}

// Writes each job's raw file and leaves `target` alone. After a failure some raw files may exist
// already; the callers remove them.
bool SpeechMaker::run_engine(const std::vector<EngineJob>& jobs, const Voice& voice, double stretch,
                             std::string& error) const {
  char stretch_text[32];
  std::snprintf(stretch_text, sizeof stretch_text, "%.3f", stretch);
  if (voice.engine == Engine::Festival) {
    // One festival for all the texts: loading the HTS voice takes longer than speaking a
    // sentence. Festival's HTS voices take their speed from the HTS engine's rate ("-r",
    // above 1 is faster) and pass over Duration_Stretch, which the other voices follow; both
    // are set.
    const auto input = temp_path(m_cache, jobs.front().raw.stem().string(), ".scm");
    char rate_text[32];
    std::snprintf(rate_text, sizeof rate_text, "%.3f", 1.0 / stretch);
    {
      // The inner block ends the stream's life, so the script is flushed and closed before
      // Festival opens it. The boundp test skips the rate for voices that do not define
      // hts_engine_params, where reading it would be an error.
      std::ofstream script(input);
      script << "(voice_" << voice.name << ")\n(Parameter.set 'Duration_Stretch " << stretch_text
             << ")\n(if (boundp 'hts_engine_params) (set! "
             << "hts_engine_params (append hts_engine_params (list (list \"-r\" " << rate_text
             << ")))))\n";
      for (const EngineJob& job : jobs)
        script << "(set! u (Utterance Text " << scheme_string(job.text) << "))\n(utt.synth u)\n"
               << "(utt.save.wave u " << scheme_string(job.raw.string()) << " 'riff)\n";
    }
    const bool ok = run_program({"festival", "-b", input.string()}, error);
    std::filesystem::remove(input);
    return ok;
  }
  for (const EngineJob& job : jobs) {
    const auto input = temp_path(m_cache, job.raw.stem().string(), ".txt");
    // The temporary stream closes at the end of this statement, before the engine reads the file.
    // As the text travels in a file, a line that begins with a dash is not taken for an option.
    std::ofstream(input) << job.text << '\n';
    bool ok = false;
    if (voice.engine == Engine::Flite) {
      ok = run_program(
          {"flite", "-voice", voice.name, "--setf", std::string("duration_stretch=") + stretch_text,
           "-f", input.string(), "-o", job.raw.string()},
          error);
    } else {
      // espeak-ng takes words per minute, with 175 as its normal speed. Stretch 1.25 gives 140;
      // adding 0.5 before the cast rounds to the nearest whole number.
      const int words_per_minute = static_cast<int>(175 / stretch + 0.5);
      ok = run_program({"espeak-ng", "-v", voice.name, "-s", std::to_string(words_per_minute), "-f",
                        input.string(), "-w", job.raw.string()},
                       error);
    }
    std::filesystem::remove(input);
    if (!ok) return false;
  }
  return true;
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
  // The key holds path, size and modification time instead of the sound itself. An edited
  // recording is thus processed again without being read first, and so is one that was moved.
  const std::string key =
      cache_key("recording\n" + std::filesystem::absolute(recording).string() + "\n" +
                std::to_string(size) + "\n" + std::to_string(stamp.time_since_epoch().count()));
  const SpeechFiles files = files_for(key);
  if (std::filesystem::exists(files.normal) && std::filesystem::exists(files.slow)) return files;
  // A recording has no engine to read it again slowly: the slow reading is stretched, with
  // the formants kept.
  auto samples = prepare(recording, temp_path(m_cache, key, ".prep.wav"), error);
  // Both readings start from the same prepared samples, so store gets a copy each time and nothing
  // is moved. The slow one is stretched by 1 / 0.85, about 1.18.
  const bool ok = samples && store(*samples, 0, 1.0, files.normal, error) &&
                  store(*samples, 0, 1.0 / kRecordingSlowTempo, files.slow, error);
  if (!ok) {
    error = "cannot use recording " + recording.string() + ": " + error;
    return std::nullopt;
  }
  return files;
}

std::optional<std::vector<float>> read_speech(const std::filesystem::path& path,
                                              std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    error = "cannot read " + path.string() + ": " + sf_strerror(nullptr);
    return std::nullopt;
  }
  // Refuses other formats instead of converting them, since callers get bare samples without a
  // rate.
  if (info.channels != 1 || info.samplerate != kSpeechRate) {
    sf_close(f);
    error = path.string() + " is not mono at " + std::to_string(kSpeechRate) + " Hz";
    return std::nullopt;
  }
  std::vector<float> samples(static_cast<std::size_t>(info.frames));
  const sf_count_t got = sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  // If fewer frames were read than the header announced, the rest is cut off, so that no zeros are
  // left at the end as false silence.
  samples.resize(static_cast<std::size_t>(got));
  return samples;
}

}  // namespace coursec
