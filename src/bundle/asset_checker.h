#pragma once

// Binds the images, fonts and sounds that a bundle names, once per file however often it is used,
// and checks them: each file is opened inside the bundle and checked by the loader's probes, and
// each sound is measured against the frames of the clip it is laid on. A sound that is still to
// come (LoadOptions::pending) is bound as a pending asset and checked when it arrives.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bundle/compiled_form.h"
#include "bundle/context.h"
#include "bundle/file_source.h"
#include "bundle/loader.h"
#include "bundle/pending_files.h"
#include "scene/library.h"

namespace bundle {

struct BoundImage {
  base::AssetRef file;
  scene::Point size;  // the image's own
};

class AssetChecker {
 public:
  AssetChecker(FileOpener& files, const LoadOptions& options)
      : m_files(files), m_options(options) {}

  // The PNG file inside the bundle, bound, or nothing after reporting at `at`.
  std::optional<BoundImage> image(Context& cx, const YamlNode& at, const std::string& path);
  // The font file inside the bundle, bound (its bytes held), or nothing after reporting at `at`.
  base::AssetRef font(Context& cx, const YamlNode& at, const std::string& path);
  // The sound file inside the bundle, bound, or nothing after reporting at `at`. Its length is
  // checked against `placement` once decoded; nothing is checked against an unknown placement.
  base::AssetRef sound(Context& cx, const YamlNode& at, const std::string& path,
                       std::optional<SoundPlacement> placement);

  // Images that `compiled` lists as decoded whole by the compiler, with the same bytes, are
  // not decoded again, and those still to come are bound as pending with the size it gives;
  // nullptr (the default) decodes every image and waits for none.
  void set_compiled(const CompiledForm* compiled) { m_compiled = compiled; }

  // Checks every file bound so far with the loader's probes, several at a time when there is
  // much to decode, and reports each that fails where it was first used, and each
  // sound that does not fit the frames of its clip where it is laid.
  void decode_all(ProblemList& problems);
  // The sounds bound as pending, with what checking each needs when it arrives.
  std::unique_ptr<PendingFiles> take_pending() const;

 private:
  using Place = ProblemPlace;
  struct Entry {
    std::string path;
    std::string problem;  // the message, "'img/a.png' is missing"; empty while usable
    bool told = false;    // its problem was reported with another file's
    base::AssetRef file;
    std::shared_ptr<base::PendingAsset> pending;  // set while the file is still to come
    scene::Point size;                            // images
    const AssetProbe* probe = nullptr;
    AssetProbe arrival_probe;  // images still to come
    bool is_sound = false;
    Place first_use;
    base::DecodeCheck decoded;
  };
  struct Fit {
    const Entry* sound;
    Place at;
    SoundPlacement placement;
  };

  // The entry of `path` in `entries`, and whether this is its first use.
  // Only a sound, or an image whose size the compiled form gives, may be still to come
  // (`may_wait`): the scene is built from what the rest say.
  std::pair<Entry*, bool> entry(std::map<std::string, Entry>& entries, Context& cx,
                                const YamlNode& at, const std::string& path, bool may_wait);
  bool report(Context& cx, const YamlNode& at, const Entry& entry, bool first_use);
  void check_image(Entry& entry);
  void check_font(Entry& entry);
  AssetProbe arriving_image_probe(const CheckedImage& checked) const;

  FileOpener& m_files;
  const LoadOptions& m_options;
  const CompiledForm* m_compiled = nullptr;
  std::map<std::string, Entry> m_images;
  std::map<std::string, Entry> m_sounds;
  std::map<std::string, Entry> m_fonts;
  std::vector<Entry*> m_order;  // first use first
  std::vector<Fit> m_fits;
};

}  // namespace bundle
