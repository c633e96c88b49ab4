#pragma once
// The base classes of every model object: TBasicObject, TBaseObject, TBaseDefinition,
// TDefinition, and TDependency, one dependency between two objects.

#include "core/map_services.h"
#include "core/rtti.h"

#include <string>

namespace orv {

/// The kind of a model object. Alerts, object lists and schema id sets use the ordinals.
ORV_ENUM(TObjectType, otTable, otView, otSP, otTrigger, otFunction, otDefault, otRule, otUDT,
         otUser, otRole, otDB, otCatalog, otDiagram, otSynonym, otDDLTrigger, otAssembly,
         otXMLSchemaCollection, otMessageType, otContract, otQueue, otService, otRoute,
         otRemoteServiceBinding, otSchema, otPartitionFunction, otPartitionScheme, otCertificate,
         otAsymmetricKey, otSymmetricKey, otEventNotification, otSequence, otPackage, otStoplist,
         otPlanGuide, otBrokerPriority, otIndex, otMaterializedView, otMaterializedViewLog,
         otUnknown, otDatabase, otHeader, otLogin, otUserDefined, otSearchPropertyList,
         otFileTable, otAssemblyFile, otDBLink, otJava, otPackageBody, otMasterKey, otColumnKey,
         otSecurityPolicy)

ORV_ENUM(TDepType, dtStd, dtDefault, dtRule, dtFK, dtTrigger, dtUDT, dtSchema, dtRole)


/// Flags and conversion hooks shared by every model object. No published properties.
class TBasicObject : public TPersistent {
  ORV_CLASS(TBasicObject, TPersistent)
public:
  TBasicObject() = default;

  bool Hidden = false;
  bool InCompatMode = false;
  /// Set by a conversion to stop copying this object.
  bool AbortCopy = false;
  bool IsComparing = false;
  /// Set by FixUpIdentifier when it shortened a name.
  bool NameFixed = false;

private:
  // Beside the public flags rather than after the text: every model object is 16 bytes
  // smaller, which keeps the largest column objects within the allocator's fast sizes.
  bool FActive = true;

public:
  /// The function map handed in by the last TransStr call (not owned).
  TDataMapList* FuncMapList = nullptr;

  virtual bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }

  std::string SortValue() const { return Get_SortValue(); }
  int ObjectScriptPosition() const { return Get_ObjectScriptPosition(); }

  /// Copies every stored published property of kinds integer, enumeration, float, string and
  /// 64-bit integer from Source by name. A Source that is no TBasicObject changes nothing.
  void Assign(const TPersistent* Source) override;

  virtual std::string Get_SortValue() const;
  virtual int Get_ObjectScriptPosition() const;
  /// The name shown to users; every displayed class overrides it. Empty here.
  virtual std::string DisplayName() const;

  // Conversion hooks: each published value passes through the target object's hook when an
  // object is copied into another dialect's class.
  virtual std::string TransStr(const std::string& Value, const std::string& PropName,
                               const TObject* ObjClass, TDataMapList* FuncMapList);
  virtual int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                           TDataMapList* FuncMapList);
  virtual void TransUnkStr(const std::string& Value, const std::string& PropName,
                           const TObject* ObjClass);
  virtual TVariant TransVariant(const TVariant& Value, const std::string& PropName,
                                const TObject* ObjClass, TDataMapList* FuncMapList);

  /// The key under which an owning list with a dictionary registers AObject; empty here.
  virtual std::string GetDictName(const TObject* AObject) const;

  /// Shortens AName to at most 30 characters for Oracle identifiers; sets NameFixed when it did.
  std::string FixUpIdentifier(const std::string& AName, int MaxLen);
};

/// A named, owned database object with an id.
class TBaseObject : public TBasicObject {
  ORV_CLASS(TBaseObject, TBasicObject)
public:
  TBaseObject() = default;
  ~TBaseObject() override;

  int32_t ID() const { return FID; }
  void SetID(int32_t Value) { FID = Value; }
  virtual std::string GetName() const { return FName; }
  virtual void SetName(const std::string& Value) { FName = Value; }
  virtual std::string GetOwner() const { return FOwner; }
  virtual void SetOwner(const std::string& Value) { FOwner = Value; }
  TObjectType ObjectType() const { return FObjectType; }
  void SetObjectType(TObjectType Value) { FObjectType = Value; }
  bool SystemObject() const { return FSystemObject; }
  void SetSystemObject(bool Value) { FSystemObject = Value; }
  const std::string& Principal() const { return FPrincipal; }
  void SetPrincipal(const std::string& Value) { FPrincipal = Value; }
  TDateTime Modified() const { return FModified; }
  void SetModified(TDateTime Value) { FModified = Value; }

  /// The translator owned by this object, made on first use; nullptr while the SQL text
  /// library has not installed its services.
  TMapParser* MapParser();

  /// Sort names follow the Oracle quoting rules.
  bool UseOraName = false;
  TOrigin Origin = TOrigin::tdboNone;
  bool IsTgt = false;

  std::string SortName() const;
  std::string SortOWner() const;

  std::string Get_SortValue() const override;
  /// "owner.name" when the trimmed owner is not empty, else the trimmed name.
  std::string DisplayName() const override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

  /// DisplayName from the stored name, never through an overridden accessor.
  virtual std::string RawDisplayName() const;
  /// A stable id for Oracle objects: lookup3 over the UTF-16LE bytes of the upper-cased
  /// OraQuotedName, as a signed 32-bit number.
  virtual int32_t OraID() const;
  /// The name with every double quote removed when it starts with one.
  virtual std::string OraName() const;
  /// The owner, without double quotes when UseOraName is set and it starts with one.
  virtual std::string CleanOwner() const;
  /// The class name of the script writer that scripts this object.
  virtual std::string ScriptClass() const;

  /// "owner"."name" with OraName, or "name" without an owner.
  std::string OraQuotedName() const;
  std::string IDAsStr() const;
  /// Eleven characters: "@" and ten drawn from digits, ":", "@" and ASCII letters.
  static std::string GenPassword();

private:
  int32_t FID = 0;
  std::string FName;
  std::string FOwner;
  TObjectType FObjectType = TObjectType::otTable;
  bool FSystemObject = false;
  std::string FPrincipal;
  TDateTime FModified = 0;
  TMapParserPtr FMapParser;
};

/// An object with SQL source text.
class TBaseDefinition : public TBaseObject {
  ORV_CLASS(TBaseDefinition, TBaseObject)
public:
  TBaseDefinition() = default;

  const std::string& Definition() const { return FDefinition; }
  void SetDefinition(const std::string& Value) { FDefinition = Value; }
  bool HasExtDef() const { return FHasExtDef; }
  void SetHasExtDef(bool Value) { FHasExtDef = Value; }

  bool Valid = false;
  /// The definition after name mapping.
  std::string MappedDef;
  std::string Title;

  std::string FilledDefinition() const { return GetFilledDefinition(); }
  /// The definition text; subclasses fill in placeholders.
  virtual std::string GetFilledDefinition() const;

private:
  std::string FDefinition;
  bool FHasExtDef = false;
};

/// A definition with facts about how the object's name is written in its text.
class TDefinition : public TBaseDefinition {
  ORV_CLASS(TDefinition, TBaseDefinition)
public:
  TDefinition() = default;

  bool QualifiedName = false;
  bool IncorrectName = false;
  int32_t OwnerLine = 0;
  int32_t OwnerPos = 0;
  bool BracketName = false;
  bool QuoteName = false;
  /// The name was shortened in the definition text; distinct from TBasicObject::NameFixed.
  bool DefNameFixed = false;
};

class TBaseObject;

/// One dependency: the referencing object depends on the referenced one.
class TDependency : public TBasicObject {
  ORV_CLASS(TDependency, TBasicObject)
public:
  TDependency() = default;

  int32_t ParentID = 0;
  int32_t DependencyID = 0;
  int32_t ReferencingID = 0;
  std::string ReferencingName;
  int32_t ReferencedID = 0;
  std::string ReferencedName;
  TDepType DependType = TDepType::dtStd;
  bool Ignore = false;
  bool IgnoreID = false;

  /// Not owned.
  TBaseObject* ReferencedObject = nullptr;
  TBaseObject* ReferencingObject = nullptr;
  std::string ReferenceList;

  std::string RefedAsStr() const;
  std::string RefingAsStr() const;
};

} // namespace orv
