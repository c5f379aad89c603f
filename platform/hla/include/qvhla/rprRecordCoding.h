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

// FixedDatumStructLengthlessArray: identifier and value of each, no count.
std::string encodeFixedDatums(const std::vector<FixedDatum>& v);
bool decodeFixedDatums(const void* d, size_t n, std::vector<FixedDatum>& out);

// VariableDatumStructArray: 32-bit count, then per datum, aligned to 8, its
// identifier, its length in bits (32 bits each) and its value as
// UnsignedInteger64Array1Plus (32-bit count of 64-bit words, padding to 8,
// the words). The length must lie within the words.
std::string encodeVariableDatums(const std::vector<VariableDatum>& v);
bool decodeVariableDatums(const void* d, size_t n, std::vector<VariableDatum>& out);

// SignalDataLengthlessArray1Plus: the octets alone, at least one.
std::string encodeOctets(const std::string& v);
bool decodeOctets(const void* d, size_t n, std::string& out);

// EnvironmentRecStructArray: 32-bit count, then per record, aligned to 8,
// its index (32 bits, padding to 8) and EnvironmentRecVariantStruct, an
// extended variant record: the record type (32 bits), the length of the
// alternative in bytes (32 bits), the alternative. The length lets a reader
// step over record types it does not know.
struct EnvironmentRecord {
  std::uint32_t type = 0;
  std::string data;
};
bool operator==(const EnvironmentRecord& a, const EnvironmentRecord& b);
std::string encodeEnvironmentRecords(const std::vector<EnvironmentRecord>& v);
bool decodeEnvironmentRecords(const void* d, size_t n, std::vector<EnvironmentRecord>& out);

}  // namespace DtRpr
