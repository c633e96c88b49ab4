// TSQL2005Load: certificates, asymmetric and symmetric keys, and the column master and column
// encryption keys of Always Encrypted. Only what the catalog describes is read, never a
// private key or a secret.

#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sqlserver/sql_convert.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"

#include <fmt/format.h>

#include <utility>

namespace orv {

namespace {

// Reads key objects from the catalog into the lists of SqlSchema(). Certificates, asymmetric and
// symmetric keys follow one path: ID and name are set first, ReadCode then translates the
// catalog's codes through a mapping function, and only a row whose codes are all known goes on to
// the remaining fields and into the schema. A rejected row makes the family's result false, but
// later rows are still read. Column master keys and column encryption keys have no codes and are
// read by one method in two passes over the same shared query, the second of which groups adjacent
// rows of one name into a single key with several values.
template <class T> using TCodeMap = std::initializer_list<std::pair<const char*, T>>;

// Compares the whole text, case included, so "D" does not match "D3" and a code with trailing
// blanks matches nothing. Callers name T explicitly because it cannot be deduced from a nested
// braced list.
template <class T> std::optional<T> MapCode(const std::string& Code, TCodeMap<T> Map) {
  for (const auto& [text, value] : Map)
    if (Code == text)
      return value;
  return std::nullopt;
}

// "NA" maps to etNone, which is a known answer: such a key is loaded. An empty optional means the
// code itself is unknown, and the key is then dropped.
std::optional<TEncryptionType> EncryptionOf(const std::string& Code) {
  using enum TEncryptionType;
  return MapCode<TEncryptionType>(Code,
                                  {{"NA", etNone}, {"MK", etMaster}, {"PW", etPassword},
                                   {"SK", etService}});
}

std::optional<TAlgorithmType> AsymmetricAlgorithmOf(const std::string& Code) {
  using enum TAlgorithmType;
  return MapCode<TAlgorithmType>(Code, {{"1R", atRSA512}, {"2R", atRSA1024}, {"3R", atRSA2048}});
}

// These codes have their own map because the asymmetric ones come from a different set; mixing
// them would let a code of one kind of key be accepted for the other.
std::optional<TAlgorithmType> SymmetricAlgorithmOf(const std::string& Code) {
  using enum TAlgorithmType;
  return MapCode<TAlgorithmType>(Code, {{"R2", atRC2},
                                        {"R4", atRC4},
                                        {"D", atDES},
                                        {"D3", atTripleDES},
                                        {"DX", atDESX},
                                        {"A1", atAES128},
                                        {"A2", atAES192},
                                        {"A3", atAES256}});
}

// The thumbprint is kept as its text alone: a snapshot restores no thumbprint stream, so bytes
// kept there would make a loaded key differ from the same key read back from its snapshot.
std::string ThumbprintText(const std::vector<uint8_t>& Bytes) { return BytesToHex(Bytes, false); }

// Reads a code column into Target through Map. A Null or unknown code is an alert naming the
// key and the code: a key scripted with another row's or a guessed code would be weaker or
// fail, so the key is not loaded.
template <class T, class TLoader>
bool ReadCode(TLoader& Load, int Column, const std::string& What, const std::string& KeyName,
              const std::string& Family, std::optional<T> (*Map)(const std::string&),
              T& Target, const std::function<bool(int)>& IsNull,
              const std::function<std::string(int)>& Text) {
  // Null is tested before the text is read so that it gets its own message instead of appearing as
  // an unknown empty code.
  if (IsNull(Column)) {
    Load.AddAlert(fmt::format("{} is Null in {}: the key is not loaded", What, KeyName),
                  TErrorState::esBad, Family);
    return false;
  }
  const std::string code = Text(Column);
  // Target is written only on success; after a false return it still holds whatever the caller had
  // in it.
  if (const std::optional<T> value = Map(code)) {
    Target = *value;
    return true;
  }
  Load.AddAlert(fmt::format("Unknown {} code \"{}\" of {}: the key is not loaded", What, code,
                            KeyName),
                TErrorState::esBad, Family);
  return false;
}

} // namespace

bool TSQL2005Load::LoadCertificates() {
  TraceFamily(TSQL2005Trace::trCertificates);
  if (FConnect->IsStopLoad("Certificate"))
    return true;
  bool result = true;
  // ReadCode is a free function and takes its column access as callables, so these lambdas wrap
  // the loader's own readers. Both read the row the query stands on at the time of the call.
  const auto null = [&](int I) { return IsNull(I); };
  const auto text = [&](int I) { return Str(I); };
  try {
    OpenLines(CertificatesStatement(ObjFilter("c.name", "dp.name", "certificate")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Certificates", counter)) {
        result = false;
        break;
      }
      // The unique_ptr owns the certificate until it is added to the schema, so leaving the
      // iteration early destroys it and no half-filled object remains.
      auto certificate = std::make_unique<TCertificate>();
      certificate->SetID(Int(0, 0));
      certificate->SetName(Str(1, TErrorState::esBad,
                               fmt::format("Name is Null in Certificate ID {}", certificate->ID())));
      certificate->SetPrincipal(Str(2));
      // This has to follow SetName, since the alert identifies the certificate by name.
      if (!ReadCode<TEncryptionType>(*this, 3, "Encryption", certificate->GetName(),
                                     "Certificates", EncryptionOf, certificate->EncryptionType,
                                     null, text)) {
        // The failure is remembered while the loop goes on: with three rows and an unknown code in
        // the second, the first and third are loaded and the method returns false.
        result = false;
        continue;
      }
      certificate->Active = Bool(4);
      // A null issuer is accepted silently, while a null serial number or subject raises an alert;
      // none of them keeps the certificate out.
      if (!IsNull(5))
        certificate->Issuer = Str(5);
      const std::string& name = certificate->GetName();
      certificate->SerialNumber =
          Str(6, TErrorState::esBad, fmt::format("SerialNumber is Null in {}", name));
      certificate->Subject = Str(7, TErrorState::esBad, fmt::format("Subject is Null in {}", name));
      // Each date has its own try block, so an unreadable one costs a warning and leaves that
      // field unset. Without it the exception would reach the outer catch and end the whole
      // family.
      for (auto [column, target] : {std::pair{8, &certificate->StartDate},
                                    std::pair{9, &certificate->ExpiryDate}})
        if (!IsNull(column))
          try {
            *target = query.FieldAsDateTime(column, 0);
          } catch (const std::exception& e) {
            AddAlert(fmt::format("A date of the certificate {} could not be read: {}", name,
                                 e.what()),
                     TErrorState::esWarning, "Certificates");
          }
      if (!IsNull(10)) {
        const std::vector<uint8_t> bytes = query.Query().AsBytes(10);
        certificate->Thumbprint = ThumbprintText(bytes);
      }
      certificate->SetDefinition({});
      SqlSchema().Certificates().Add(std::move(certificate));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Certificates");
  }
  return result;
}

bool TSQL2005Load::LoadAsymmetricKeys() {
  TraceFamily(TSQL2005Trace::trAsymmetricKeys);
  if (FConnect->IsStopLoad("ASymmetricKey"))
    return true;
  bool result = true;
  const auto null = [&](int I) { return IsNull(I); };
  const auto text = [&](int I) { return Str(I); };
  try {
    OpenLines(AsymmetricKeysStatement(ObjFilter("a.name", "dp.name", "asymmetrickey")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Asymmetric Keys", counter)) {
        result = false;
        break;
      }
      auto key = std::make_unique<TAsymmetricKey>();
      key->SetID(Int(0, 0));
      key->SetName(
          Str(1, TErrorState::esBad, fmt::format("Name is Null in Asymmetric Key ID {}", key->ID())));
      key->SetPrincipal(
          Str(2, TErrorState::esBad, fmt::format("Principal is Null in {}", key->GetName())));
      // The second check runs only if the first succeeds, so a row raises at most one of these
      // alerts, even when both codes are unknown.
      if (!ReadCode<TEncryptionType>(*this, 3, "Encryption", key->GetName(), "Asymmetric Keys",
                                     EncryptionOf, key->EncryptionType, null, text) ||
          !ReadCode<TAlgorithmType>(*this, 5, "Algorithm", key->GetName(), "Asymmetric Keys",
                                    AsymmetricAlgorithmOf, key->AlgorithmType, null, text)) {
        result = false;
        continue;
      }
      if (!IsNull(4)) {
        const std::vector<uint8_t> bytes = query.Query().AsBytes(4);
        key->Thumbprint = ThumbprintText(bytes);
      }
      // A null length is stored as 0 without an alert.
      key->KeyLength = Int(6, 0);
      key->SetDefinition({});
      SqlSchema().AsymmetricKeys().Add(std::move(key));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Asymmetric Keys");
  }
  return result;
}

bool TSQL2005Load::LoadSymmetricKeys() {
  TraceFamily(TSQL2005Trace::trSymmetricKeys);
  if (FConnect->IsStopLoad("SymmetricKey"))
    return true;
  bool result = true;
  const auto null = [&](int I) { return IsNull(I); };
  const auto text = [&](int I) { return Str(I); };
  try {
    OpenLines(SymmetricKeysStatement(ObjFilter("s.name", "dp.name", "symmetrickey")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Symmetric Keys", counter)) {
        result = false;
        break;
      }
      auto key = std::make_unique<TSymmetricKey>();
      key->SetID(Int(0, 0));
      key->SetName(
          Str(1, TErrorState::esBad, fmt::format("Name is Null in Symmetric Key ID {}", key->ID())));
      key->SetPrincipal(
          Str(2, TErrorState::esBad, fmt::format("Principal is Null in {}", key->GetName())));
      // Only the algorithm is coded here, and it stands in column 3, where the two loaders above
      // read the encryption code.
      if (!ReadCode<TAlgorithmType>(*this, 3, "Algorithm", key->GetName(), "Symmetric Keys",
                                    SymmetricAlgorithmOf, key->AlgorithmType, null, text)) {
        result = false;
        continue;
      }
      key->KeyLength = Int(4, 0);
      std::string guid =
          Str(5, TErrorState::esBad, fmt::format("Key GUID is Null in {}", key->GetName()));
      // Gives the GUID one form whichever way the server returns it: 12AB becomes {12AB}, and text
      // that already starts with a brace is left alone. The empty test comes first because front()
      // on an empty string is undefined; a null GUID therefore stays empty instead of becoming {}.
      if (!guid.empty() && guid.front() != '{')
        guid = "{" + guid + "}";
      key->KeyGUID = guid;
      // Created is a plain member but the modified date goes through a setter, so the loop carries
      // a flag rather than a target address as the certificate loop does.
      for (auto [column, created] : {std::pair{6, true}, std::pair{7, false}})
        if (!IsNull(column))
          try {
            const TDateTime value = query.FieldAsDateTime(column, 0);
            if (created)
              key->Created = value;
            else
              key->SetModified(value);
          } catch (const std::exception& e) {
            AddAlert(fmt::format("A date of the symmetric key {} could not be read: {}",
                                 key->GetName(), e.what()),
                     TErrorState::esWarning, "Symmetric Keys");
          }
      key->SetDefinition({});
      SqlSchema().SymmetricKeys().Add(std::move(key));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Symmetric Keys");
  }
  return result;
}

bool TSQL2005Load::LoadColumnEncryptionKeys() {
  // This one check covers both passes: stopping the family skips the master keys as well as the
  // encryption keys.
  if (FConnect->IsStopLoad("Encryption Keys"))
    return true;
  bool result = true;
  try {
    OpenLines(ColumnMasterKeysStatement(ObjFilter("cmk.name", "", "encryptionkey")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      // Only even counter values ask for a cancel, so the first row is read without asking. The
      // counter has to be advanced by hand below, after the test.
      if (counter % 2 == 0 && CancelProcess("Loading Enc Master Keys", counter, 10)) {
        // The load does not look at this family's result: the stop flag ends it.
        StopLoad = true;
        result = false;
        break;
      }
      ++counter;
      auto key = std::make_unique<TColumnMasterKey>();
      key->SetID(Int(0, 0));
      key->SetName(Str(1));
      key->ProviderName = Str(2);
      key->KeyPath = Str(3);
      SqlSchema().ColMasterKeys().Add(std::move(key));
    }
    query.Close();
  } catch (const std::exception& e) {
    // The encryption keys are still read.
    FailFamily(e, "Column Master Keys");
  }
  // Only a cancel makes result false at this point. A failed read of the master keys leaves it
  // true, so the second pass still runs and its outcome decides the return value.
  if (!result)
    return false;
  try {
    OpenLines(ColumnEncryptionKeysStatement(ObjFilter("cek.name", "", "encryptionkey")));
    TGeneralQuery& query = *FConnect->FQ();
    // Borrowed pointer to the key added last; the schema's list owns the object, and the pointer
    // tells which key the next row belongs to.
    TColumnEncKey* current = nullptr;
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Column Keys", counter, 10)) {
        // The load does not look at this family's result: the stop flag ends it.
        StopLoad = true;
        result = false;
        break;
      }
      ++counter;
      const std::string name = Str(1);
      // A new key starts whenever the name changes, so rows of one key must arrive next to each
      // other. The names A, A, B give two keys, A with two values and B with one; A, B, A would
      // give three.
      if (!current ? !name.empty() : name != current->GetName()) {
        auto key = std::make_unique<TColumnEncKey>();
        key->SetID(Int(0, 0));
        key->SetName(name);
        current = key.get();
        SqlSchema().ColEncKeys().Add(std::move(key));
      }
      // Reached only by rows without a name that come before the first named key; there is nothing
      // to attach their value to.
      if (!current)
        continue;
      // Every row that gets here yields a value, including the one that has just created its key.
      // The value repeats the key's ID and name.
      auto value = std::make_unique<TColumnEncKeyValues>();
      value->SetID(Int(0, 0));
      value->SetName(name);
      // A null value leaves EncValue unset instead of storing a bare "0x".
      if (!IsNull(2))
        value->EncValue = "0x" + BytesToHex(query.Query().AsBytes(2), true);
      value->EncName = Str(3);
      value->MasterName = Str(4);
      current->Values().Add(std::move(value));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Column Encryption Keys");
  }
  return result;
}

} // namespace orv
