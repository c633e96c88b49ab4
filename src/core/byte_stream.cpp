#include "core/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace orv {

std::int64_t SeekTarget(std::int64_t Offset, TSeekOrigin Origin, std::int64_t Position,
                        std::int64_t Size) {
  std::int64_t base = 0;
  switch (Origin) {
  case TSeekOrigin::soBeginning:
    base = 0;
    break;
  case TSeekOrigin::soCurrent:
    base = Position;
    break;
  case TSeekOrigin::soEnd:
    base = Size;
    break;
  }
  return std::max<std::int64_t>(0, base + Offset);
}

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
  if (FPosition >= FData.size())
    return 0;
  const std::size_t n = std::min(Count, FData.size() - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  if (Count == 0)
    return 0;
  if (FPosition + Count > FData.size())
    FData.resize(FPosition + Count);
  std::memcpy(FData.data() + FPosition, Buffer, Count);
  FPosition += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  FPosition = static_cast<std::size_t>(SeekTarget(Offset, Origin, Position(), Size()));
  return Position();
}

void TMemoryStream::SetSize(std::size_t NewSize) {
  FData.resize(NewSize);
  FPosition = std::min(FPosition, NewSize);
}

} // namespace orv
