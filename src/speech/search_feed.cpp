#include "speech/search_feed.h"

#include <feat.h>

namespace speech {

SearchFeed::SearchFeed(ps_decoder_t* ps)
    : m_ps(ps),
      m_fe(ps_get_fe(ps)),
      // The size of the recogniser's own ring of cepstra.
      m_ring_size(2 * feat_window_size(ps_get_feat(ps)) + 1),
      m_cepstrum_size(static_cast<std::size_t>(fe_get_output_size(m_fe))),
      m_ring(static_cast<std::size_t>(m_ring_size) * m_cepstrum_size),
      m_rows(static_cast<std::size_t>(m_ring_size)) {
  for (std::size_t r = 0; r < m_rows.size(); ++r) m_rows[r] = m_ring.data() + r * m_cepstrum_size;
}

void SearchFeed::feed(const int16* pcm, std::size_t n) {
  if (m_way != Way::own) {
    ps_process_raw(m_ps, pcm, n, FALSE, FALSE);
    // The front end releases nothing before it has heard speech for some frames: a first
    // piece that released nothing left the ring at its start.
    if (m_way == Way::first) m_way = ps_get_n_frames(m_ps) > 1 ? Way::recogniser : Way::own;
    return;
  }
  while (n > 0) fill_ring(pcm, n);
}

// One turn of ps_process_raw's loop: the front end fills the ring from where its last batch
// ended, to the ring's end and then from its start, and what it made is handed on in one batch,
// or two where it wraps.
void SearchFeed::fill_ring(const int16*& pcm, std::size_t& n) {
  int room = m_ring_size;
  int at = m_ring_out;
  int made = 0;
  bool full = false;
  while (!full && at + room > m_ring_size) {
    int32 part = m_ring_size - at;
    fe_process_frames(m_fe, &pcm, &n, m_rows.data() + at, &part, nullptr);
    made += part;
    room -= part;
    at = (at + part) % m_ring_size;
    full = part == 0;
  }
  if (!full) {
    int32 part = room;
    fe_process_frames(m_fe, &pcm, &n, m_rows.data() + at, &part, nullptr);
    made += part;
  }
  if (m_ring_out + made > m_ring_size) {
    const int to_end = m_ring_size - m_ring_out;
    hand_on(m_ring_out, to_end);
    made -= to_end;
    m_ring_out = 0;
  }
  hand_on(m_ring_out, made);
  m_ring_out = (m_ring_out + made) % m_ring_size;
}

void SearchFeed::hand_on(int from, int frames) {
  if (frames == 0) return;
  const auto first = m_ring.begin() + static_cast<long>(from) * static_cast<long>(m_cepstrum_size);
  m_batches.emplace_back(first,
                         first + static_cast<long>(frames) * static_cast<long>(m_cepstrum_size));
}

void SearchFeed::search(std::size_t frames) {
  std::size_t searched = 0;
  while (!m_batches.empty() && searched < frames) {
    std::vector<mfcc_t>& batch = m_batches.front();
    const std::size_t count = batch.size() / m_cepstrum_size;
    m_batch_rows.resize(count);
    for (std::size_t f = 0; f < count; ++f) m_batch_rows[f] = batch.data() + f * m_cepstrum_size;
    ps_process_cep(m_ps, m_batch_rows.data(), static_cast<int32>(count), FALSE, FALSE);
    searched += count;
    m_batches.pop_front();
  }
}

}  // namespace speech
