#pragma once
// The SQL Server view classes by server generation.

#include "model/view.h"

#include <memory>
#include <string>

namespace orv {

class TSQLFullTextIndex;

class TSQLView : public TBaseView {
  ORV_CLASS(TSQLView, TBaseView)
public:
  TSQLView();
  ~TSQLView() override;

  int32_t LedgerType = 0;
  bool IsDroppedLedger = false;
  /// The full-text index of an indexed view, or nullptr.
  TSQLFullTextIndex* FullTextIndex() const { return FFullTextIndex.get(); }
  void SetFullTextIndex(std::unique_ptr<TSQLFullTextIndex> Value);

  TBaseList* IndexesList() const { return &const_cast<TSQLView*>(this)->Indexes(); }
  TBaseList* ColumnsList() const { return &const_cast<TSQLView*>(this)->Columns(); }
  TBaseList* TriggersList() const { return &const_cast<TSQLView*>(this)->Triggers(); }

  std::string ScriptClass() const override { return "TSQLSvrViewScript"; }
  /// Oracle and MySQL view texts become T-SQL views.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

private:
  std::unique_ptr<TSQLFullTextIndex> FFullTextIndex;
};

class TSQL2005View : public TSQLView {
  ORV_CLASS(TSQL2005View, TSQLView)
public:
  TSQL2005View();

  std::string ScriptClass() const override { return "TSQLSvr2005ViewScript"; }
};

class TSQLAzureView : public TSQL2005View {
  ORV_CLASS(TSQLAzureView, TSQL2005View)
public:
  TSQLAzureView() = default;
};

class TSQL2008View : public TSQL2005View {
  ORV_CLASS(TSQL2008View, TSQL2005View)
public:
  TSQL2008View();
};

class TSQLAzure12View : public TSQL2005View {
  ORV_CLASS(TSQLAzure12View, TSQL2005View)
public:
  TSQLAzure12View();
};

class TSQL2012View : public TSQL2008View {
  ORV_CLASS(TSQL2012View, TSQL2008View)
public:
  TSQL2012View();
};

class TSQL2022View : public TSQL2012View {
  ORV_CLASS(TSQL2022View, TSQL2012View)
public:
  TSQL2022View();
};

} // namespace orv
