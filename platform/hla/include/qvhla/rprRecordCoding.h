// RPR FOM 2.0 encodings of the record lists the exchange classes carry:
// the fixed and variable datums of SetData, the octets of a RadioSignal and
// the records of an EnvironmentProcess. As in rprCoding.h every decoder
// checks each count and length against the bytes it is given and leaves its
// result untouched when they do not hold what they claim.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace DtRpr {

// FixedDatumStruct: datum identifier and 32 bits of value.
struct FixedDatum {
  std::uint32_t id = 0;
  std::uint32_t value = 0;
};
bool operator==(const FixedDatum& a, const FixedDatum& b);

// VariableDatumStruct: datum identifier and the datum's bytes.
struct VariableDatum {
  std::uint32_t id = 0;
  std::string bytes;
};
bool operator==(const VariableDatum& a, const VariableDatum& b);

// FixedDatumArray: 32-bit count, then identifier and value of each.
std::string encodeFixedDatums(const std::vector<FixedDatum>& v);
bool decodeFixedDatums(const void* d, size_t n, std::vector<FixedDatum>& out);

// VariableDatumSetStruct: the number of datums (32 bits), then the array:
// 32-bit count, and per datum its identifier, its length in bits (32 bits)
// and its value as an octet array (32-bit count, octets padded to 64 bits),
// each datum starting on a 4-byte boundary. The number and the count must
// agree, and the length must lie within the octets.
std::string encodeVariableDatums(const std::vector<VariableDatum>& v);
bool decodeVariableDatums(const void* d, size_t n, std::vector<VariableDatum>& out);

// An octet array: 32-bit count, then the octets.
std::string encodeOctets(const std::string& v);
bool decodeOctets(const void* d, size_t n, std::string& out);

// EnvironmentRecordArray: 32-bit count, then per record its type (32 bits),
// its data length in bytes (32 bits) and the data, padded to 4 bytes.
struct EnvironmentRecord {
  std::uint32_t type = 0;
  std::string data;
};
bool operator==(const EnvironmentRecord& a, const EnvironmentRecord& b);
std::string encodeEnvironmentRecords(const std::vector<EnvironmentRecord>& v);
bool decodeEnvironmentRecords(const void* d, size_t n, std::vector<EnvironmentRecord>& out);

}  // namespace DtRpr
