// Fuzz target: any bytes as an update package manifest, and as an install record's relative
// path. Only the documented error of a "files" key that is not an array may escape.

#include "inst/package_manifest.h"

#include <cstdint>
#include <string>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  (void)inst::IsSafeRelativePath(text);
  (void)inst::LeadingInteger(text);
  (void)inst::StrictInteger32(text);
  inst::TOrvupdatePackageManifest manifest;
  try {
    if (inst::ParsePackageManifest(text, manifest))
      for (const inst::TOrvupdatePackageFile& file : manifest.Files)
        if (!inst::IsSafeRelativePath(file.SourcePath) || !inst::IsSafeRelativePath(file.TargetPath))
          __builtin_trap(); // a validated manifest never names a path outside its folder
  } catch (const inst::EInvalidCast&) {
  }
  return 0;
}
