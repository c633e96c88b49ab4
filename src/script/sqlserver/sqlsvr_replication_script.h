#pragma once
// The companion scripts of a SQL Server database that publishes for replication: removing its
// subscriptions and articles before a synchronisation, adding them back afterwards, and the
// push agent and updatable-subscription link of one subscription. The texts go into the
// manager's pre, main and post sections; the operations return the main section as text, or an
// empty text when all they had to say was one comment line (not a publisher, nothing found).

#include <string>

namespace orv {

class TSchema;
class TSQLRepSubs;
class TSQLScriptManager;

class TSQLSvrReplicationScript {
public:
  explicit TSQLSvrReplicationScript(TSQLScriptManager& Manager) : FManager(Manager) {}

  /// One sp_dropsubscription per publication, below a warning block in the pre section.
  std::string DescribeDropSubs(bool UseTarget);
  /// The subscription drops, then one sp_droparticle per article.
  std::string DescribeDropArticles(bool UseTarget);
  /// One sp_addarticle per article, below an explanation block in the pre section.
  std::string DescribeCreateArticles(bool UseTarget);
  /// One sp_addsubscription per publication, subscriber and database, each push subscription
  /// followed by its agent; the snapshot restarts of each publication into the post section.
  std::string DescribeCreateSubs(bool UseTarget);
  /// The push agent of a push or anonymous subscription with a schedule, appended to the main
  /// section; passwords are placeholders for the user to fill in.
  void DescribeCreateAddAgent(const TSchema* ASchema, const TSQLRepSubs& Sub);
  /// The link of an updatable subscription to its publication, appended to the main section.
  void DescribeCreateSPLink(const TSchema* ASchema, const TSQLRepSubs& Sub);

private:
  const TSchema* SchemaOf(bool UseTarget) const;
  void ClearLists();
  /// The main section as text, or empty when it holds only one comment line.
  std::string MainResult() const;

  TSQLScriptManager& FManager;
};

} // namespace orv
