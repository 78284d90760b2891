#include "tests/e2e/shots/ShotReferences.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <fmt/format.h>

namespace e2e {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUpdateCommand = "tools/update_shot_references.sh";

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// A picture as red, green and blue bytes, row after row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

std::optional<Picture> Load(const fs::path& file, std::string* error) {
  Surface loaded(IMG_Load(file.c_str()));
  Surface rgb(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr);
  if (!rgb) {
    *error = fmt::format("cannot read {}: {}", file.string(), SDL_GetError());
    return std::nullopt;
  }
  Picture picture{rgb->w, rgb->h, std::vector<std::uint8_t>(static_cast<std::size_t>(rgb->w) * rgb->h * 3)};
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(&picture.rgb[static_cast<std::size_t>(y) * rgb->w * 3],
                static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch, static_cast<std::size_t>(rgb->w) * 3);
  return picture;
}

bool Save(const Picture& picture, const fs::path& file, std::string* error) {
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 24, SDL_PIXELFORMAT_RGB24));
  if (surface) {
    for (int y = 0; y < picture.height; ++y)
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, picture.At(0, y),
                  static_cast<std::size_t>(picture.width) * 3);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(surface.get(), file.c_str()) == 0) return true;
  }
  *error = fmt::format("cannot write {}: {}", file.string(), SDL_GetError());
  return false;
}

// Each block of kScale × kScale pixels averaged into one; a last part row or column is dropped.
Picture Reduce(const Picture& shot) {
  constexpr int k = ShotReferences::kScale;
  Picture small{shot.width / k, shot.height / k, {}};
  small.rgb.resize(static_cast<std::size_t>(small.width) * small.height * 3);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < k; ++dy)
          for (int dx = 0; dx < k; ++dx) sum += shot.At(x * k + dx, y * k + dy)[c];
        small.rgb[(static_cast<std::size_t>(y) * small.width + x) * 3 + c] =
            static_cast<std::uint8_t>((sum + k * k / 2) / (k * k));
      }
  return small;
}

bool Differs(const std::uint8_t* a, const std::uint8_t* b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(a[c]) - int(b[c])) > ShotReferences::kPixelTolerance) return true;
  return false;
}

// The share of the reference's pixels that the reduced shot differs in, and the full shot with
// the blocks of those pixels painted magenta.
std::pair<double, Picture> Compare(const Picture& shot, const Picture& small, const Picture& reference) {
  constexpr int k = ShotReferences::kScale;
  Picture marked = shot;
  std::size_t differing = 0;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      if (!Differs(small.At(x, y), reference.At(x, y))) continue;
      ++differing;
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) {
          std::uint8_t* pixel = &marked.rgb[(static_cast<std::size_t>(y * k + dy) * shot.width + x * k + dx) * 3];
          pixel[0] = 255;
          pixel[1] = 0;
          pixel[2] = 255;
        }
    }
  return {double(differing) / (double(small.width) * small.height), std::move(marked)};
}

}  // namespace

std::optional<ShotReferences> ShotReferences::FromEnvironment() {
  const char* folder = std::getenv("GLIMMERHAVEN_SHOT_REFERENCES");
  if (!folder || !*folder) return std::nullopt;
  const char* update = std::getenv("GLIMMERHAVEN_UPDATE_SHOTS");
  return ShotReferences(folder, update && std::string_view(update) == "1");
}

ShotReferences::ShotReferences(fs::path folder, bool update) : m_Folder(std::move(folder)), m_Update(update) {}

std::optional<std::string> ShotReferences::Check(const fs::path& shotFile) {
  const std::string name = shotFile.stem().string();
  m_Checked.insert(name);
  std::string error;
  const std::optional<Picture> shot = Load(shotFile, &error);
  if (!shot) return error;
  const Picture small = Reduce(*shot);
  const fs::path referenceFile = m_Folder / (name + ".png");
  std::error_code ec;
  std::optional<Picture> reference;
  if (fs::exists(referenceFile, ec)) {
    reference = Load(referenceFile, &error);
    if (!reference && !m_Update) return error;
  }

  const bool sameSize = reference && reference->width == small.width && reference->height == small.height;
  const std::optional<std::pair<double, Picture>> compared =
      sameSize ? std::optional(Compare(*shot, small, *reference)) : std::nullopt;
  if (compared && compared->first > 0)
    std::printf("shot %s: %.2f %% of its pixels differ from its reference\n", name.c_str(), compared->first * 100);

  if (m_Update) {
    if (compared && compared->first <= kUnchangedShare) return std::nullopt;
    if (!Save(small, referenceFile, &error)) return error;
    std::printf("reference written: %s\n", referenceFile.c_str());
    return std::nullopt;
  }
  if (!reference)
    return fmt::format("shot {} has no reference picture {} (write it with {})", name, referenceFile.string(), kUpdateCommand);
  if (!compared)
    return fmt::format("shot {} is {}×{} at reference size, its reference {} is {}×{}", name, small.width, small.height,
                       referenceFile.string(), reference->width, reference->height);
  const auto& [share, marked] = *compared;
  if (share <= kAllowedShare) return std::nullopt;
  const fs::path markedFile = shotFile.parent_path() / "differences" / (name + ".png");
  Save(marked, markedFile, &error);
  return fmt::format(
      "shot {}: {:.1f} % of its pixels differ from its reference {} (at most {:.0f} % may; where: {}); "
      "if the change is intended, write the references anew with {}",
      name, share * 100, referenceFile.string(), kAllowedShare * 100, markedFile.string(), kUpdateCommand);
}

std::vector<std::string> ShotReferences::Finish(bool complete) {
  std::vector<std::string> problems;
  std::error_code ec;
  std::vector<fs::path> references;
  for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder, ec))
    if (entry.path().extension() == ".png") references.push_back(entry.path());
  std::sort(references.begin(), references.end());
  for (const fs::path& reference : references) {
    if (m_Checked.count(reference.stem().string())) continue;
    if (m_Update) {
      if (!complete) continue;
      fs::remove(reference, ec);
      std::printf("reference removed: %s\n", reference.c_str());
    } else {
      problems.push_back(fmt::format("reference {} has no shot in this run (write the references anew with {})",
                                     reference.string(), kUpdateCommand));
    }
  }
  return problems;
}

}  // namespace e2e
