// Fuzz target: the XML parser and the object reader over any bytes.

#include "fuzz_set_up.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/core_classes.h"
#include "core/larch_stream.h"
#include "core/password_key.h"
#include "core/pf_xml.h"
#include "core/xml_reader.h"

#include <cstdint>
#include <string_view>

namespace {

// A small object with every kind the reader fills, so that value parsing runs too.
class TFuzzRecord : public orv::TBasicObject {
  ORV_CLASS(TFuzzRecord, orv::TBasicObject)
public:
  TFuzzRecord() : Alerts(std::make_unique<orv::TAlertList>()) {}
  int32_t Count = 0;
  int64_t Big = 0;
  bool Flag = false;
  orv::TErrorState Level = orv::TErrorState::esNone;
  double Ratio = 0;
  std::string Text;
  std::string Password;
  std::unique_ptr<orv::TBaseList> Items;
  std::unique_ptr<orv::TAlertList> Alerts;
};

} // namespace

ORV_IMPLEMENT_CLASS(TFuzzRecord)
void TFuzzRecord::DeclareProperties(orv::TClassBuilder<TFuzzRecord>& B) {
  B.Field("Count", &TFuzzRecord::Count);
  B.Field("Big", &TFuzzRecord::Big);
  B.Field("Flag", &TFuzzRecord::Flag);
  B.Field("Level", &TFuzzRecord::Level);
  B.Field("Ratio", &TFuzzRecord::Ratio);
  B.Field("Text", &TFuzzRecord::Text);
  B.Field("Password", &TFuzzRecord::Password);
  B.Field("Items", &TFuzzRecord::Items);
  B.Field("Alerts", &TFuzzRecord::Alerts);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  orv::fuzz::OncePerProcess([] {
    orv::RegisterCoreClasses();
  });
  orv::TLarchStream stream =
      orv::TLarchStream::FromAnsi(std::string_view(reinterpret_cast<const char*>(Data), Size));
  for (bool preview : {false, true}) {
    orv::TLoadXML parser;
    parser.WithPreview = preview;
    parser.LoadFromStream(stream);
    if (!parser.LoadXML())
      continue;
    orv::TPXMLMapList reader;
    reader.SetLoadXML(&parser);
    TFuzzRecord record;
    try {
      reader.ParseObject(&record, nullptr);
    } catch (const orv::EXMLLoadError&) {
      // A clear refusal is a correct answer to a bad file.
    } catch (const orv::Crypto::EPasswordKeyFile&) {
      // So is a stored password no key here deciphers: the file readers above this one turn
      // it into the file's error, and a run stops before it connects.
    }
  }
  return 0;
}
