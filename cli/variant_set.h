#pragma once
// A class's variant set written whole or not at all: the new set is built in a fresh folder
// beside the target and put in place by one rename, so that a full disk, a kill or a second run
// at the same time leaves either the old set or the new one, never a mix.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ocenium::cli {

struct SetFile {
  std::string name;  ///< a plain file name, no folder
  std::string bytes;
};

/// Why a set was not put in place. `refused`: before anything was written (a folder of another
/// kind, files already there without `force`, another run writing there); otherwise a write
/// failed. Either way the folder holds what it held before.
struct SetError {
  bool refused = false;
  std::string message;
};

/// Whether `name` is one of the files a variant set consists of: variant-N.ocm, the keys, the
/// class's settings, its pairs list and its table of names.
bool IsSetFileName(std::string_view name);

/// Puts `files` in `folder` as the whole set. An existing set is replaced only with `force`, and
/// then whole: its variants and keys that the new set does not write go too, while every other
/// file and folder in it stays. Without `force`, a folder holding anything is refused.
std::optional<SetError> WriteVariantSet(const std::filesystem::path& folder,
                                        const std::vector<SetFile>& files, bool force);

}  // namespace ocenium::cli
