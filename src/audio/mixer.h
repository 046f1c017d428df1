#pragma once

// One mixer for everything the app plays: stream sound laid on clips' frames, sample-fed
// outputs (the voice recorder's playback) and, later, narration. It is single-threaded and
// pulled once per frame tick by whoever owns the output (the headless capture or the SDL
// device queue), so the frame clock and the sound cannot drift apart.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "audio/sample_fed_sound.h"
#include "base/asset.h"

namespace audio {

inline constexpr int kOutputRate = 44100;  // stereo, interleaved float samples

// One clip's stream sound that should be heard during the coming period.
struct StreamRequest {
  std::uint64_t voice_id = 0;     // stable for the life of the clip instance
  base::AssetRef sound;           // the recording, as the bundle bound it
  std::int64_t start_sample = 0;  // the recording's sample that starts this period
};

class Mixer {
 public:
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // The global volume factor, applied to all output; 1 is full volume, 0 silence. A factor
  // beyond what a float holds is taken as the largest one; one that is not a number is ignored.
  void set_global_volume(double factor);
  double global_volume() const;

  // Mixes `frames` stereo frames into `out` (2 * frames floats, overwritten). `streams` is the
  // complete set of stream sounds heard in this period: a voice keeps its decoder open across
  // periods and reads on when its start_sample is where the last period left it (within one
  // sample), seeks when it is not, and is closed when it is not requested. Sample-fed sounds
  // that are playing are asked for samples as they need them.
  void mix(std::span<const StreamRequest> streams, float* out, int frames);
  // Runs a period that nobody hears, as mix() would but without decoding any stream: voices
  // follow their requests to the sample, so a later mix() goes on exactly where this period
  // leaves them, and sample-fed sounds are asked for samples and give their notices as in mix().
  void skip(std::span<const StreamRequest> streams, int frames);

  // Creates a sample-fed output that plays through this mixer.
  std::shared_ptr<SampleFedSound> create_sample_fed_sound();

  // Runs the end-of-sound notices collected while mixing. Called by the owner of the loop
  // between periods, on the scene's thread.
  void dispatch_notices();

  // For diagnostics and tests: stream voices currently open (a voice whose file could not be
  // opened is silent and not counted).
  std::size_t open_voices() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace audio
