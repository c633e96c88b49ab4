/*
 * Wires an Oracle script manager to two schemas and to the lists a test inspects, then renders
 * those lists as plain strings. The manager gets the addresses of the run's alert and step lists,
 * so AddStep fills Steps through NewScript, and AlertTexts and StepTexts read the same lists back.
 */
#include "oracle_manager_fixture.h"

#include "script/oracle/oracle_script_services.h"

#include "model/dependency.h"

namespace orv::test {

TOraManagerRun::TOraManagerRun(THintMode Hints) : Options(OraCompareOptions()) {
  InstallOracleScriptServices();
  Target.Schema.ServerName = "ORASRV";
  Target.Schema.DatabaseName = "HRDB";
  Manager = std::make_unique<TOracleScriptManager>(&Source.Schema, &Target.Schema, nullptr, false);
  Manager->SetOptions(Options.get());
  Manager->SetAlerts(&Alerts);
  Manager->SetDependentList(&Steps);
  Manager->GenScriptMode = TGenScriptMode::gsmScripter;
  Manager->ScriptHintMode = Hints;
  // A fixed clock makes a %timestamp% in the header comment come out the same on every run.
  Manager->Clock = [] { return std::string("2026-01-02 03:04:05"); };
}

std::vector<std::string> TOraManagerRun::AlertTexts() const {
  std::vector<std::string> texts;
  for (int i = 0; i < Alerts.Count(); ++i)
    texts.push_back(Alerts.Items(i)->Header + ": " + Alerts.Items(i)->Msg);
  return texts;
}

std::vector<std::string> TOraManagerRun::StepTexts() const {
  std::vector<std::string> texts;
  for (TObject* item : Steps) {
    const auto* step = dynamic_cast<const TDependItem*>(item);
    if (!step)
      continue;
    // A step that creates something is named by its source item. A step with no create action,
    // such as a plain drop, is named by the target item instead, and by "-" when there is no
    // object.
    const TBasicObject* object = step->CreateAction != TDescription::tdNone
                                     ? step->CreateSourceItem()
                                     : step->TgtDepend;
    texts.push_back(DescriptionToText(step->DropAction) + "/" +
                    DescriptionToText(step->CreateAction) + " " +
                    (object ? object->DisplayName() : std::string("-")));
  }
  return texts;
}

TDependItem& TOraManagerRun::AddStep(TBasicObject* SourceItem, TBaseObject* SourceParent,
                                     TBasicObject* TargetItem, TBaseObject* TargetParent,
                                     TDescription Drop, TDescription Create, bool UseTarget) {
  Manager->NewScript(SourceItem, SourceParent, TargetItem, TargetParent, Drop, Create, UseTarget);
  // Relies on NewScript having appended the new step at the end of Steps.
  return *Steps.As<TDependItem>(Steps.Count() - 1);
}

} // namespace orv::test
