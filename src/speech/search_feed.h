#pragma once

// A recording handed to the recogniser's search in steps of a few frames each.
//
// The recogniser's front end holds back the frames before speech until it is sure speech has
// started, then releases them all (about twenty) in one call of ps_process_raw, which searches
// them at once: the longest piece of a hearing in a page. The feed does that call's work
// itself, exactly as the recogniser does it: the same calls of the front end, into a ring of
// the same size, and the same batches of cepstra handed on to the features. The batches
// matter: the live cepstral mean moves on at a batch's end. It keeps the batches and searches
// them a few at a time, so what a recording is heard as stays what it was.

#include <pocketsphinx.h>

#include <cstddef>
#include <deque>
#include <vector>

namespace speech {

class SearchFeed {
 public:
  // For an utterance just started.
  explicit SearchFeed(ps_decoder_t* ps);

  // What ps_process_raw does with the `n` samples at `pcm`, all but the search.
  void feed(const int16* pcm, std::size_t n);
  // Searches the batches fed, in order, until at least `frames` frames are searched.
  void search(std::size_t frames);
  bool holding() const { return !m_batches.empty(); }

 private:
  // The recogniser's own way, search and all: until its first call has passed (which sets its
  // features going), and for a pass whose first piece released speech already.
  enum class Way { first, recogniser, own };

  void fill_ring(const int16*& pcm, std::size_t& n);
  void hand_on(int from, int frames);

  ps_decoder_t* m_ps;
  fe_t* m_fe;
  int m_ring_size;
  std::size_t m_cepstrum_size;
  std::vector<mfcc_t> m_ring;
  std::vector<mfcc_t*> m_rows;
  int m_ring_out = 0;  // where the next batch starts
  Way m_way = Way::first;
  std::deque<std::vector<mfcc_t>> m_batches;
  std::vector<mfcc_t*> m_batch_rows;  // a batch's rows as ps_process_cep takes them, kept
};

}  // namespace speech
