// Fuzz target: any bytes as an update package manifest, and as an install record's relative
// path. Nothing may escape: every fault of a manifest is a validation message.

#include "inst/inst_text.h"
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
  if (inst::ParsePackageManifest(text, manifest)) {
    // A validated manifest never names a path outside its folders.
    for (const inst::TOrvupdatePackageFile& file : manifest.Files)
      if (!inst::IsSafeRelativePath(file.SourcePath) || !inst::IsSafeRelativePath(file.TargetPath))
        __builtin_trap();
    if (!inst::TrimBlanks(manifest.LaunchExecutable).empty() && !inst::IsSafeRelativePath(manifest.LaunchExecutable))
      __builtin_trap();
  }
  return 0;
}
