// The current document and the code that names its kind.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct DocumentRecord {
  std::u16string line1;
  std::u16string line2;
  std::u16string line3;
  std::u16string givenNames;  // magnetic-stripe cards only
  std::u16string familyName;  // magnetic-stripe cards only

  void Clear() { *this = DocumentRecord(); }
  friend bool operator==(const DocumentRecord&, const DocumentRecord&) = default;
};

enum DocumentKind : std::int32_t {
  kKindNone = 0,          // nothing read yet
  kKindIdCard = 1,        // identity card not issued by Bulgaria
  kKindPassport = 2,      // two-line zone of 44 characters
  kKindVehicle = 3,       // vehicle registration certificate
  kKindBulgarianId = 7,   // Bulgarian identity card
  kKindMagneticCard = 11  // magnetic-stripe track
};

}  // namespace korvane
