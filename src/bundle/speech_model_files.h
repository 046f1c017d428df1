#pragma once

// The acoustic model that the recogniser reads: the files of its folder (the bundle's loader
// checks each of them, the hearer finds each before it opens the folder) and the sample rate
// of the speech it was trained on, at which the hearer and the content compiler feed it. No
// includes, so that the recogniser and the compiler take these without the loader.

namespace bundle {

inline constexpr const char* kSpeechModelFiles[] = {
    "mdef", "means", "variances", "transition_matrices", "sendump", "feat.params", "noisedict"};

inline constexpr int kSpeechModelRate = 16000;

}  // namespace bundle
