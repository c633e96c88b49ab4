#pragma once
// TSwitchSession: what a comparison with its direction reversed turns off on its project-list
// entry, and gives back when the direction is normal again. While reversed, a generated script
// deploys to the original source, so the entry runs no On Completion steps and no automatic
// refresh; the entry's own two settings are captured the first time the direction reverses and
// restored on the way back, however many refreshes ran between.

namespace orv {
class TProjectListItem;
class TSchemaCompareProject;
} // namespace orv

namespace orv::ui {

class TSwitchSession {
public:
  /// The entry as a reversed comparison; Project (nil before a load) no longer refreshes after
  /// a compare.
  void Enter(TProjectListItem& Entry, TSchemaCompareProject* Project);
  /// The entry in the normal direction again, with the settings captured on the first Enter.
  void Leave(TProjectListItem& Entry, TSchemaCompareProject* Project);
  /// Whether the entry's own settings are held, to be given back on Leave.
  bool Captured() const { return FCaptured; }

private:
  bool FCaptured = false;
  bool FSavedAutoRefresh = false;
  bool FSavedPreventOnComp = false;
};

} // namespace orv::ui
