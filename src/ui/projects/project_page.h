#pragma once
// TProjectPage: what the project editor asks of each of its pages (Map & Filter, the schema
// include list, the options grid): the project to edit, loading, being shown, resetting,
// colours, focus, and the two flags that make a showing fetch its lists again.

namespace orv {
class TBaseProject;
}

namespace orv::ui {

class TProjectPage {
public:
  virtual ~TProjectPage() = default;
  /// The project the page edits from now on (not owned).
  virtual void UpdateProject(TBaseProject* Project) = 0;
  /// Fills the page from the project (and whatever else the page was given before).
  virtual void Load() = 0;
  /// The page's tab became visible.
  virtual void NowShow() = 0;
  virtual void Reset() {}
  virtual void SetAllColors() {}
  virtual void GoSetFocus() {}

  /// A connection changed since the page was last shown.
  bool ConnectChanged() const { return FConnectChanged; }
  virtual void SetConnectChanged(bool Value) { FConnectChanged = Value; }
  /// The next showing fetches the page's lists again.
  bool ForceReload() const { return FForceReload; }
  virtual void SetForceReload(bool Value) { FForceReload = Value; }

protected:
  bool FConnectChanged = false;
  bool FForceReload = false;
};

} // namespace orv::ui
