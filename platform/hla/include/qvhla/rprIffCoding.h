// Encodings of the IFF and aerodrome values the RPR mapping carries in forms
// of ours (docs/hla-rpr.md): the IFF object's IFFData, the runways of an
// aerodrome and the small structures of the IFF interactions. Like the rest
// of DtRpr, every decoder checks each count and length against the bytes
// it is given and leaves its result untouched when they do not hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <qv/dtString.h>
#include <qv/iffStateRepository.h>
#include <qv/vector.h>
#include <string>
#include <vector>

namespace DtRpr {

// Record types of the IFFData array (ours, as in the DIS binding).
constexpr std::uint32_t kIffSystemRecord = 0xFFFF0003u;
constexpr std::uint32_t kIffModeRecord = 0xFFFF0004u;

// What IFFData carries of a state: the system record and one mode record
// per mode present. Decoding replaces those values of out (modes absent
// from the data are removed) and keeps the rest.
std::string encodeIffData(const DtIffStateRepository& v);
bool decodeIffData(const void* d, size_t n, DtIffStateRepository& out);

// One element of RunwayStructArray.
struct Runway {
  DtString designator;
  DtVector64 location;
  float heading = 0.0f, length = 0.0f, width = 0.0f;
  int surfaceType = 0;
  bool lightsOn = false;
};
bool operator==(const Runway& a, const Runway& b);
std::string encodeRunways(const std::vector<Runway>& v);
bool decodeRunways(const void* d, size_t n, std::vector<Runway>& out);

// FederateIdentifierStruct: site and application, 16 bits each.
std::string encodeFederateId(const DtFederateIdentifierStruct& v);
bool decodeFederateId(const void* d, size_t n, DtFederateIdentifierStruct& out);

}  // namespace DtRpr
