#pragma once
// TTargetReader: what a script engine may read of the live target while it writes a script (how
// many rows a change would refuse, what the account that is to run it may do), through a
// connection of the reader's own. The engine is given one and never opens the target itself.

#include <memory>
#include <optional>
#include <string>

namespace orv {

class TBaseConnection;
class TManagePreferences;

class TTargetReader {
public:
  virtual ~TTargetReader() = default;
  /// Connects once; false, with the reason in Why, when the target cannot be read.
  virtual bool Open(std::string& Why) = 0;
  /// The first value of the first row of Sql; nullopt for no row or NULL. Throws, with the
  /// server's message, when the server refuses Sql or the reader is not open.
  virtual std::optional<std::string> Value(const std::string& Sql) = 0;
};

/// A reader of Connection's live target through the physical connection its kind of server
/// registers; nullptr for a snapshot or a kind without one. Connection outlives the reader.
std::unique_ptr<TTargetReader> MakeTargetReader(TBaseConnection& Connection, TManagePreferences* Preferences);

} // namespace orv
