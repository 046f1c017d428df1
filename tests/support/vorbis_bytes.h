#pragma once

// An Ogg Vorbis file encoded with libvorbisenc itself, for tests: the course reads Vorbis with
// its own decoder, and the web build's libsndfile has no Vorbis encoder to write one with.
// A test that uses it links vorbisenc, vorbis and ogg.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace course_testing {

// `frames` sample frames of `channels` at `rate`, sample (frame, channel) from `value`.
inline std::string vorbis_bytes(int channels, int rate, std::int64_t frames,
                                const std::function<float(std::int64_t, int)>& value) {
  std::string out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
    throw std::runtime_error("no Vorbis encoder for this format");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_page page;
  ogg_packet packet;
  const auto write_page = [&] {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
  for (ogg_packet* p : {&header, &comments, &codebooks}) ogg_stream_packetin(&stream, p);
  while (ogg_stream_flush(&stream, &page) != 0) write_page();
  constexpr int kChunk = 4096;
  for (std::int64_t done = 0;; done += kChunk) {
    const int count = static_cast<int>(std::clamp<std::int64_t>(frames - done, 0, kChunk));
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < count; ++i) buffer[c][i] = value(done + i, c);
    }
    vorbis_analysis_wrote(&dsp, count);  // 0: the end of the stream
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write_page();
      }
    }
    if (count == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) write_page();
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace course_testing
