// Screenshot sets registered by the files of orv_screenshots, one file per area of the window,
// so that each area adds its pictures without touching the others.
#pragma once

#include <QtGui/QImage>

#include <functional>
#include <string>
#include <vector>

namespace orv::ui::shots {

/// Photographs one area's forms in the current look into Folder, each file named
/// "<name>_<Look>.png". Returns the number of pictures that could not be written or are blank.
using TShootSet = std::function<int(const std::string& Folder, const std::string& Look)>;

struct TShotSet {
  std::string Name;
  TShootSet Shoot;
};

inline std::vector<TShotSet>& ShotSets() {
  static std::vector<TShotSet> sets;
  return sets;
}

/// Registers a set at static initialisation: `const bool registered = RegisterShotSet(...)`.
inline bool RegisterShotSet(std::string Name, TShootSet Shoot) {
  ShotSets().push_back({std::move(Name), std::move(Shoot)});
  return true;
}

/// Writes Picture to File and checks it is not blank; 1 when it fails (and says why).
int SavePicture(const QImage& Picture, const std::string& File);

/// Lets posted events and paints run so that a form stands before it is photographed.
void Settle();

} // namespace orv::ui::shots
