// Every RPR decoder over the same bytes, each from an exact-size copy so a
// read past the end shows under AddressSanitizer. A value that decodes must
// encode again to a value that decodes to the same thing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <qvhla/rprCoding.h>
#include <qvhla/rprIffCoding.h>

#include <qvhla/rprRecordCoding.h>

namespace {
// Only an input that the decoder accepts is checked further. The first encoding is not compared
// with the input, so several byte forms of one value are allowed. The two encodings are compared
// instead of the two values, so T needs no equality operator and a NaN field does not fail the
// check.
template <class T, class Dec, class Enc>
void roundTrip(const uint8_t* data, size_t size, Dec dec, Enc enc) {
  // An empty input still gets one byte of storage, while the decoder is told the true size of 0.
  std::unique_ptr<char[]> copy(new char[size ? size : 1]);
  // The test is needed because memcpy must not be given a null pointer, even for zero bytes, and
  // data may be null when size is 0.
  if (size) std::memcpy(copy.get(), data, size);
  T v{};
  if (!dec(copy.get(), size, v)) return;
  std::string again = enc(v);
  T w{};
  // The encoder's own output must decode; abort is what makes the fuzzer record the input as a
  // failure.
  if (!dec(again.data(), again.size(), w)) std::abort();
  // Catches a field that changes on the second pass although both decodes succeed.
  if (enc(w) != again) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace DtRpr;
  roundTrip<DtEntityType>(data, size, decodeEntityType, encodeEntityType);
  roundTrip<DtEntityIdentifier>(data, size, decodeEntityId, encodeEntityId);
  roundTrip<Spatial>(data, size, decodeSpatial, encodeSpatial);
  roundTrip<Marking>(data, size, decodeMarking, encodeMarking);
  roundTrip<EventIdentifier>(data, size, decodeEventId, encodeEventId);
  roundTrip<DtString>(data, size, decodeString, encodeString);
  roundTrip<DtString>(data, size, decodeObjectId, encodeObjectId);
  roundTrip<bool>(data, size, decodeBoolean, encodeBoolean);
  roundTrip<DtVector64>(data, size, decodeWorldLocation, encodeWorldLocation);
  roundTrip<DtVector32>(data, size, decodeVector32, encodeVector32);
  roundTrip<std::vector<PartRecord>>(data, size, decodeParts, encodeParts);
  roundTrip<DtIffStateRepository>(data, size, decodeIffData, encodeIffData);
  roundTrip<std::vector<Runway>>(data, size, decodeRunways, encodeRunways);
  roundTrip<DtFederateIdentifierStruct>(data, size, decodeFederateId, encodeFederateId);
  roundTrip<std::vector<FixedDatum>>(data, size, decodeFixedDatums, encodeFixedDatums);
  roundTrip<std::vector<VariableDatum>>(data, size, decodeVariableDatums, encodeVariableDatums);
  roundTrip<std::string>(data, size, decodeOctets, encodeOctets);
  roundTrip<std::vector<EnvironmentRecord>>(data, size, decodeEnvironmentRecords, encodeEnvironmentRecords);
  for (int width : {1, 2, 4, 8}) {
    auto dec = [width](const void* d, size_t n, std::uint64_t& v) { return decodeUnsigned(d, n, width, v); };
    auto enc = [width](std::uint64_t v) { return encodeUnsigned(v, width); };
    roundTrip<std::uint64_t>(data, size, dec, enc);
  }
  return 0;
}
