/*
 * Builds LHA archives byte by byte: BuildArchive packs each entry's data (compressing only for
 * -lh5-), lays out a header for its level, then appends the data and a closing zero byte. Header
 * writes fields with placeholders first and fills sizes, checksums and the CRC last, since they
 * cover later bytes.
 */
#include "lha_build.h"

#include <ctime>
#include <stdexcept>

#include "platform/archive/crc16.h"
#include "platform/archive/lh5_encoder.h"

namespace zk::test {
namespace {

// Little-endian, keeping only the low `bytes` bytes: Put(s, 0x1234, 2) appends 0x34 then 0x12.
void Put(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Set16(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::string Packed(const BuiltEntry& e) {
  if (e.method != "-lh5-") return e.data;
  lha::Lh5Encoder encoder;
  encoder.Write(reinterpret_cast<const std::uint8_t*>(e.data.data()), e.data.size());
  encoder.Finish();
  return std::string(encoder.output().begin(), encoder.output().end());
}

// The extended fields of levels 1 to 3 (type, data, size of the next field), chained
// after a first size field of `sizeBytes` bytes the caller writes from *first.
std::string ExtendedFields(const BuiltEntry& e, bool withName, bool withCrc, int sizeBytes, std::size_t* first) {
  std::vector<std::string> fields;
  if (withCrc) fields.push_back(std::string("\x00\x00\x00", 3));  // header CRC, set later
  if (withName && !e.name.empty()) fields.push_back("\x01" + e.name);
  if (!e.folder.empty()) fields.push_back("\x02" + e.folder);
  fields.insert(fields.end(), e.extra.begin(), e.extra.end());
  std::string out;
  *first = fields.empty() ? 0 : fields[0].size() + sizeBytes;
  // Each field is followed by the size of the next one, counting its size bytes, and the last by
  // 0: a lone "\x01A" with 2-byte sizes gives *first = 4 and out = 01 41 00 00.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += fields[i];
    Put(out, i + 1 < fields.size() ? fields[i + 1].size() + sizeBytes : 0, sizeBytes);
  }
  return out;
}

// Levels 0 and 1 hold the time as an MS-DOS date and time.
std::uint32_t DosTime(std::uint32_t unixTime) {
  const std::time_t t = unixTime;
  std::tm tm{};
  gmtime_r(&t, &tm);
  // Year since 1980, month, day, hour, minute and halved seconds, packed high to low; kBuiltTime
  // gives 20<<25 | 1<<21 | 1<<16 = 0x28210000.
  return (static_cast<std::uint32_t>(tm.tm_year - 80) << 25) | (static_cast<std::uint32_t>(tm.tm_mon + 1) << 21) |
         (static_cast<std::uint32_t>(tm.tm_mday) << 16) | (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
         (static_cast<std::uint32_t>(tm.tm_min) << 5) | static_cast<std::uint32_t>(tm.tm_sec / 2);
}

std::uint8_t Sum(const std::string& s, std::size_t from) {
  unsigned sum = 0;
  for (std::size_t i = from; i < s.size(); ++i) sum += static_cast<unsigned char>(s[i]);
  return static_cast<std::uint8_t>(sum);
}

std::string Header(const BuiltEntry& e, const std::string& packed) {
  // The CRC is of the unpacked data, so Claiming changes only the size field.
  const std::uint16_t crc = lha::Crc16(0, e.data.data(), e.data.size());
  std::string h;
  if (e.level == 0 || e.level == 1) {
    std::size_t first = 0;
    const std::string ext = e.level == 1 ? ExtendedFields(e, false, false, 2, &first) : "";
    h += "..";  // size and checksum of the base header, set below
    h += e.method;
    // At level 1 the extended fields sit between the header and the data and are counted in the
    // packed size.
    Put(h, packed.size() + ext.size(), 4);
    Put(h, e.claimedSize.value_or(e.data.size()), 4);
    Put(h, DosTime(e.time), 4);
    h.push_back(0x20);
    h.push_back(static_cast<char>(e.level));
    h.push_back(static_cast<char>(e.name.size()));
    h += e.name;
    Put(h, crc, 2);
    if (e.level == 1) {
      h.push_back(e.os);
      Put(h, first, 2);
    }
    // The base header size excludes the two bytes of size and checksum; the sum is taken last,
    // over the base header only, once every byte is in place.
    h[0] = static_cast<char>(h.size() - 2);
    h[1] = static_cast<char>(Sum(h, 2));
    return h + ext;
  }
  if (e.level != 2 && e.level != 3) throw std::invalid_argument("header level");
  const int sizeBytes = e.level == 2 ? 2 : 4;
  std::size_t first = 0;
  const std::string ext = ExtendedFields(e, true, true, sizeBytes, &first);
  Put(h, e.level == 2 ? 0 : 4, 2);  // level 2: header size, set below; level 3: word size
  h += e.method;
  Put(h, packed.size(), 4);
  Put(h, e.claimedSize.value_or(e.data.size()), 4);
  Put(h, e.time, 4);
  h.push_back(0x20);
  h.push_back(static_cast<char>(e.level));
  Put(h, crc, 2);
  h.push_back(e.os);
  if (e.level == 3) Put(h, 0, 4);  // header size, set below
  Put(h, first, sizeBytes);
  // The CRC field is the first extended field; skipping its type byte gives where its two CRC
  // bytes go.
  const std::size_t crcAt = h.size() + 1;
  h += ext;
  // A level-2 header size whose low byte is 0 would read as the end of the archive.
  if (e.level == 2 && (h.size() & 0xFF) == 0) h.push_back(0);
  if (e.level == 2) {
    Set16(h, 0, static_cast<unsigned>(h.size()));
  } else {
    // Level 3 keeps the header size in the four bytes at offset 24, after the word size, method,
    // sizes, time, level, CRC and system bytes.
    Set16(h, 24, static_cast<unsigned>(h.size() & 0xFFFF));
    Set16(h, 26, static_cast<unsigned>(h.size() >> 16));
  }
  // Computed over the whole header while the CRC bytes are still zero, so this must be the last
  // change to the header.
  Set16(h, crcAt, lha::Crc16(0, h.data(), h.size()));
  return h;
}

}  // namespace

std::string BuildArchive(const std::vector<BuiltEntry>& entries) {
  std::string archive;
  for (const BuiltEntry& e : entries) {
    const std::string packed = Packed(e);
    archive += Header(e, packed) + packed;
  }
  archive.push_back('\0');
  return archive;
}

std::string SizeField64(std::uint64_t packedSize, std::uint64_t size) {
  std::string field = "\x42";
  Put(field, packedSize, 8);
  Put(field, size, 8);
  return field;
}

}  // namespace zk::test
