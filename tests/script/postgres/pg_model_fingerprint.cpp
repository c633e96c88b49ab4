/*
 * Turns a loaded PostgreSQL schema model into sorted text lines and counts its top-level objects.
 * ModelFingerprint walks the model's collections and passes the objects to one TFingerprint, whose
 * methods append to a shared vector. The methods for tables and views hand their own prefix on to
 * those for columns, indexes, triggers and grants, so a nested line still tells which object it
 * belongs to once sorting has pulled it away from its parent. The final sort takes the load order
 * out of the result, so two results can be compared line by line.
 */
#include "pg_model_fingerprint.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <algorithm>

namespace orv::test {

namespace {

// One digit per flag lets two calls stand side by side: row security enabled but not forced prints
// as "rls=10".
std::string B(bool Value) { return Value ? "1" : "0"; }

// Lines grows in call order and is not cleared or sorted here, so one instance serves one model
// and the caller sorts at the end.
class TFingerprint {
public:
  std::vector<std::string> Lines;

  void Line(const std::string& Text) { Lines.push_back(Text); }

  // Owner is the parent's whole prefix, such as "table " plus its display name. Items of another
  // class are skipped without a line, here and in the other loops that use dynamic_cast.
  void Grants(const std::string& Owner, const TBaseList& Permissions) {
    for (TObject* item : Permissions)
      if (auto* grant = dynamic_cast<TPostgreSQLModelGrant*>(item))
        Line(Owner + " grant " + grant->ObjectKind + " " + grant->SchemaName + "." +
             grant->ObjectName + "(" + grant->IdentityArguments + ") " + grant->DisplayName());
  }

  // The position is part of the text, so the same columns in another order give different lines.
  // It is not padded, so column 10 sorts before column 2; that is harmless for a comparison, as
  // both sides sort alike.
  void Columns(const std::string& Owner, const TBaseList& Columns) {
    for (TObject* item : Columns)
      if (auto* column = dynamic_cast<TPostgreSQLModelColumn*>(item))
        Line(Owner + " column " + std::to_string(column->ColPos) + " " + column->ColName + " " +
             column->GetDataType() + " null=" + B(column->Nullable) + " default=" +
             column->DefaultValue + " identity=" + column->IdentityKind + " generated=" +
             column->GeneratedKind + " computed=" + column->ComputedValue() + " collation=" +
             column->CollationSchema + "." + column->CollationName + " typeext=" +
             column->TypeExtensionName);
  }

  // The flags are printed beside the definition, so two indexes with equal definition text still
  // differ when one is invalid or backs a constraint.
  void Indexes(const std::string& Owner, const TBaseList& Indexes) {
    for (TObject* item : Indexes)
      if (auto* index = dynamic_cast<TPostgreSQLModelIndex*>(item))
        Line(Owner + " index " + index->IndexName() + " " + index->Definition + " backed=" +
             B(index->ConstraintBacked) + " partitioned=" + B(index->Partitioned) +
             " partition=" + B(index->Partition) + " valid=" + B(index->IsValid));
  }

  // The mode is printed apart from the definition, so a trigger that differs in its enabled mode
  // alone still gives a different line.
  void Triggers(const std::string& Owner, const TBaseList& Triggers) {
    for (TObject* item : Triggers)
      if (auto* trigger = dynamic_cast<TPostgreSQLModelTrigger*>(item))
        Line(Owner + " trigger " + trigger->GetName() + " " + trigger->Definition() + " mode=" +
             trigger->EnabledMode);
  }

  void Table(const TPostgreSQLModelTable& Table) {
    const std::string name = "table " + Table.DisplayName();
    // The partition fields are written for each table, partition or not, which keeps the line's
    // shape the same. The owner role is part of the line, so loads under different owners differ
    // here.
    Line(name + " kind=" + Table.RelationKind + " persistence=" + Table.Persistence +
         " partition=" + B(Table.IsPartition) + " parent=" + Table.PartitionParentSchema + "." +
         Table.PartitionParentName + " bound=" + Table.PartitionBound + " key=" +
         Table.PartitionKeyDefinition + " rls=" + B(Table.RowSecurity) + B(Table.ForceRowSecurity) +
         " owner=" + Table.RoleOwner);
    Columns(name, Table.Columns());
    // Key constraints and checks sit in two lists but share one class and one line form; the loop
    // goes over pointers to the lists, so neither is copied. In "deferrable=" the first digit is
    // deferrable and the second initially deferred: "10" can be deferred but starts out immediate.
    for (const TBaseList* list : {&Table.Constraints(), &Table.CheckConstraints()})
      for (TObject* item : *list)
        if (auto* constraint = dynamic_cast<TPostgreSQLModelConstraint*>(item))
          Line(name + " constraint " + constraint->ConstraintName + " " + constraint->Definition +
               " deferrable=" + B(constraint->Deferrable) + B(constraint->InitiallyDeferred) +
               " validated=" + B(constraint->Validated) + " noinherit=" + B(constraint->NoInherit));
    // Foreign keys have a class of their own, with a match kind in place of the deferrable flags,
    // hence the separate loop.
    for (TObject* item : Table.ForeignKeys())
      if (auto* key = dynamic_cast<TPostgreSQLModelForeignKey*>(item))
        Line(name + " foreign key " + key->KeyName + " " + key->Definition + " match=" +
             key->MatchKind + " validated=" + B(key->Validated));
    Indexes(name, Table.Indexes());
    Triggers(name, Table.Triggers());
    for (TObject* item : Table.Policies())
      if (auto* policy = dynamic_cast<TPostgreSQLModelPolicy*>(item))
        Line(name + " policy " + policy->GetName() + " " + policy->CommandName + " permissive=" +
             B(policy->Permissive) + " roles=" + policy->Roles + " using=" +
             policy->UsingExpression + " check=" + policy->CheckExpression);
    Grants(name, Table.Permissions());
  }

  void View(const TPostgreSQLModelView& View) {
    const std::string name = "view " + View.DisplayName();
    // The populated flag tells apart two materialized views that are equal except that one holds
    // no data yet.
    Line(name + " kind=" + View.RelationKind + " materialized=" + B(View.Materialized) +
         " populated=" + B(View.Populated) + " options=" + View.Options + " owner=" +
         View.RoleOwner + " definition=" + View.Definition());
    Columns(name, View.Columns());
    Indexes(name, View.Indexes());
    Triggers(name, View.Triggers());
    Grants(name, View.Permissions());
  }

  void Sequence(const TPostgreSQLModelSequence& Sequence) {
    const std::string name = "sequence " + Sequence.DisplayName();
    // The five numbers carry no labels and are read by position: start, increment, minimum,
    // maximum, cache size. With no owning column set, the end of the line is "by=..", the two dots
    // between three empty names.
    Line(name + " " + Sequence.SysType + " " + std::to_string(Sequence.StartValue) + " " +
         std::to_string(Sequence.Increment) + " " + std::to_string(Sequence.Minimum) + " " +
         std::to_string(Sequence.Maximum) + " " + std::to_string(Sequence.CacheSize) +
         " cycle=" + B(Sequence.IsCycling) + " owner=" + Sequence.RoleOwner + " kind=" +
         Sequence.OwnershipKind + " by=" + Sequence.OwnedTableOwner + "." +
         Sequence.OwnedTableName + "." + Sequence.OwnedColumnName);
    Grants(name, Sequence.Permissions());
  }

  void Type(const TPostgreSQLModelType& Type) {
    const std::string name = "type " + Type.DisplayName();
    // The enum, domain and composite fields are all written whatever the kind, so a value left in
    // a field that does not fit the kind shows up as well.
    Line(name + " " + Type.TypeKind + " " + Type.TypeDefinition() + " labels=" + Type.EnumLabels +
         " default=" + Type.DomainDefault + " notnull=" + B(Type.DomainNotNull) + " checks=" +
         Type.DomainConstraints + " attributes=" + Type.CompositeAttributes + " owner=" +
         Type.RoleOwner);
    Grants(name, Type.Permissions());
  }

  // A template because functions and procedures are separate classes; T needs the members read
  // below under the same names. Kind starts the prefix and so also marks the grant lines.
  template <class T> void Routine(const char* Kind, const T& Routine) {
    const std::string name = std::string(Kind) + " " + Routine.DisplayName();
    Line(name + " owner=" + Routine.RoleOwner + " result=" + Routine.ResultType + " language=" +
         Routine.LanguageName + " definition=" + Routine.Definition());
    Grants(name, Routine.Permissions());
  }
};

} // namespace

std::vector<std::string> ModelFingerprint(const TPostgreSQLSchemaModel& Model) {
  TFingerprint print;
  // Schemas are cast with a check, but the loops from the tables on use static_cast: each of those
  // collections must hold just the class named there, as another class would be undefined
  // behaviour.
  for (TObject* item : Model.Schemas())
    if (auto* schema = dynamic_cast<TPostgreSQLModelSchema*>(item)) {
      print.Line("schema " + schema->GetName() + " owner=" + schema->RoleOwner);
      print.Grants("schema " + schema->GetName(), schema->Permissions());
    }
  for (TObject* item : Model.Tables())
    print.Table(*static_cast<TPostgreSQLModelTable*>(item));
  for (TObject* item : Model.Views())
    print.View(*static_cast<TPostgreSQLModelView*>(item));
  for (TObject* item : Model.Sequences())
    print.Sequence(*static_cast<TPostgreSQLModelSequence*>(item));
  for (TObject* item : Model.UDTs())
    print.Type(*static_cast<TPostgreSQLModelType*>(item));
  for (TObject* item : Model.Functions()) {
    auto* function = static_cast<TPostgreSQLModelFunction*>(item);
    // Aggregates come in the same collection as functions, so the kind word is chosen per item;
    // the rest of the line has the same form.
    print.Routine(function->FunctionType == TFunctionType::ftAggregate ? "aggregate" : "function",
                  *function);
  }
  for (TObject* item : Model.Procedures())
    print.Routine("procedure", *static_cast<TPostgreSQLModelProcedure*>(item));
  // Rules are listed from the model's own collection and not under their table or view, so the
  // display name has to identify them.
  for (TObject* item : Model.Rules()) {
    auto* rule = static_cast<TPostgreSQLModelRule*>(item);
    print.Line("rule " + rule->DisplayName() + " " + rule->Definition());
  }
  for (TObject* item : Model.DDLTriggers()) {
    auto* trigger = static_cast<TPostgreSQLModelEventTrigger*>(item);
    print.Line("event trigger " + trigger->GetName() + " " + trigger->Definition() + " owner=" +
               trigger->RoleOwner);
  }
  for (TObject* item : Model.Extensions()) {
    auto* extension = static_cast<TPostgreSQLModelExtension*>(item);
    print.Line("extension " + extension->GetName() + " " + extension->SchemaName + " " +
               extension->Version);
  }
  // Sorts by the whole text. Equal lines are kept, so an object loaded twice makes the result one
  // line longer.
  std::sort(print.Lines.begin(), print.Lines.end());
  return print.Lines;
}

// Counts the top-level collections alone: one schema holding one table with five columns and two
// indexes gives 2. A schema or extension left behind keeps the result above 0.
int ObjectCount(const TPostgreSQLSchemaModel& Model) {
  return Model.Schemas().Count() + Model.Tables().Count() + Model.Views().Count() +
         Model.Sequences().Count() + Model.UDTs().Count() + Model.Functions().Count() +
         Model.Procedures().Count() + Model.Rules().Count() + Model.DDLTriggers().Count() +
         Model.Extensions().Count();
}

} // namespace orv::test
