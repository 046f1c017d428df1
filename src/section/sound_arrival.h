#pragma once

// What a section asks of the course's sounds that are still on their way (a browser fetches
// the bundle file by file, in the stages of its load plan): how much of a stage is here, and a
// notice as each file arrives. On the desktop everything is here from the start.

#include <cstdint>
#include <functional>
#include <string>

#include "base/handler_key.h"

namespace section {

// Bytes of a set of files that are here, of all of them; `broken` when one of them cannot be
// had (missing on the server, or it arrived and was refused), so that waiting will not end.
struct ArrivalProgress {
  std::int64_t here = 0;
  std::int64_t total = 0;
  bool broken = false;
  bool complete() const { return here >= total; }
};

class SoundArrival {
 public:
  virtual ~SoundArrival() = default;
  // How much of what the load plan's stage `name` brings and needs is here; complete for a
  // stage that the plan does not name.
  virtual ArrivalProgress progress(const std::string& name) const = 0;
  // `handler` runs, between frames, after each file that arrives and can be used, and after
  // each that cannot be had.
  virtual void on_arrival(base::HandlerKey key, std::function<void()> handler) = 0;
  virtual void stop_notices(const base::HandlerKey& key) = 0;
};

// Everything is here: the whole bundle is on disk.
class NothingToCome final : public SoundArrival {
 public:
  ArrivalProgress progress(const std::string&) const override { return {}; }
  void on_arrival(base::HandlerKey, std::function<void()>) override {}
  void stop_notices(const base::HandlerKey&) override {}
};

}  // namespace section
