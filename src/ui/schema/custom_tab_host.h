#pragma once
// ICustomTabHost: what the custom tab manager asks of the schema view: its tab bar and the
// details panel of each custom tab. No toolkit types, so the view's header stays light.

#include <functional>
#include <string>

namespace orv {

/// The view side of the custom tabs: its tab bar and details panels. Called on the main thread
/// only. Tab ids are the bar's identifiers, unique for the bar's lifetime.
class ICustomTabHost {
public:
  virtual ~ICustomTabHost() = default;
  /// Builds a details panel and its bar tab (tag 2 and hint "Reference document" for a
  /// document, tag 0 for a query); returns the tab's id, or 0 when the view is going and makes
  /// none (the item then has no tab).
  virtual int AddBarTab(const std::string& Name, bool IsDocument) = 0;
  /// The tab's index on the bar; -1 when it is gone.
  virtual int BarTabIndex(int TabID) const = 0;
  virtual int BarTabCount() const = 0;
  virtual std::string BarTabCaption(int TabID) const = 0;
  virtual void SetBarTabCaption(int TabID, const std::string& Caption) = 0;
  virtual void MoveBarTab(int TabID, int Index) = 0;
  virtual void SetBarTabKind(int TabID, bool IsDocument) = 0;
  /// The text goes into the panel: a document's read-only text, or the query editor's.
  virtual void PushText(int TabID, const std::string& Text, bool IsDocument) = 0;
  /// Opens the large file Path in the panel's editor in the background and calls Done when it
  /// ends; false, with Done not called, when there is no such file.
  virtual bool LoadVirtualFile(int TabID, const std::string& Path, bool IsDocument,
                               std::function<void()> Done) = 0;
  /// The panel's text, or the path of its large file (Virtual) while the editor holds one; read
  /// under the editor's lock.
  struct TPulled {
    std::string Text;
    bool Virtual = false;
  };
  virtual TPulled PullText(int TabID) = 0;
  /// Closes the panel and removes its bar tab.
  virtual void CloseTab(int TabID) = 0;
  /// Brings the tab to the front.
  virtual void SelectBarTab(int TabID) = 0;
};

} // namespace orv
