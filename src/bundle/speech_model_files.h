#pragma once

// The files of an acoustic model's folder that the recogniser reads: the bundle's loader checks
// each of them, the hearer finds each before it opens the folder. No includes, so that the
// recogniser takes the list without the loader.

namespace bundle {

inline constexpr const char* kSpeechModelFiles[] = {
    "mdef", "means", "variances", "transition_matrices", "sendump", "feat.params", "noisedict"};

}  // namespace bundle
