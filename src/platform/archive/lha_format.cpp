/*
 * Reads and writes the byte-level parts of LHA headers: little-endian number fields, stored names
 * split on separators that respect CP932 two-byte characters, and the chain of extended fields
 * after the base header. ReadStoredHeader walks that chain to collect folder, file name and 64-bit
 * sizes into a StoredHeader. SafeParts and JoinParts turn its path into relative parts for
 * writing. Level2Header builds the header the packer writes, with its size and CRC-16 filled in
 * last.
 */
#include "platform/archive/lha_format.h"

#include "platform/archive/crc16.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk::lha {
namespace {

unsigned Get16(const std::uint8_t* p) { return p[0] | (unsigned{p[1]} << 8); }

// Two little-endian 16-bit halves, low first: bytes 01 02 03 04 give 0x04030201.
std::uint64_t Get32(const std::uint8_t* p) {
  return Get16(p) | (std::uint64_t{Get16(p + 2)} << 16);
}

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

void Put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::filesystem::path FsPath(std::string_view cp932) { return ToFsPath(cp932); }

void SplitStoredName(std::string_view bytes, std::vector<std::string>& parts) {
  std::string part;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    // A lead byte takes its trail byte with it, so the 0x5C of 0x95 0x5C stays in the name instead
    // of splitting it.
    if (IsLeadByte(c) && i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
      part += bytes.substr(i, 2);
      ++i;
    } else if (c == 0xFF || c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(static_cast<char>(c));
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
}

StoredHeader ReadStoredHeader(const std::uint8_t* raw, std::size_t size, int level) {
  // A name field ends at its first NUL.
  auto name = [raw](std::size_t at, std::size_t n) {
    std::string_view field(reinterpret_cast<const char*>(raw) + at, n);
    return field.substr(0, field.find('\0'));
  };
  StoredHeader header;
  std::vector<std::string> folder, file;
  std::size_t pos = 0, next = 0, field = 2;
  if (level == 0 || level == 1) {
    if (size < 22) return header;
    // Levels 0 and 1 hold a length byte at offset 21 and the name right after it.
    std::size_t nameLen = raw[21];
    if (22 + nameLen <= size) {
      // The name field may carry folders ("DIR\FILE.TXT"); the last part is the file.
      SplitStoredName(name(22, nameLen), file);
      if (file.size() > 1) {
        folder.assign(file.begin(), file.end() - 1);
        file.erase(file.begin(), file.end() - 1);
      }
    }
    // In level 1 the last two bytes of the base header, whose length is raw[0] + 2, give the size
    // of the first extended field.
    if (level == 1 && std::size_t{raw[0]} + 2 <= size) {
      pos = std::size_t{raw[0]} + 2;
      next = Get16(raw + raw[0]);
    }
  } else if (level == 2 && size >= 26) {
    // Level 2 keeps that size at offsets 24-25; level 3 uses 4-byte sizes at 28, so each field
    // then ends in 4 bytes.
    pos = 26;
    next = Get16(raw + 24);
  } else if (level == 3 && size >= 32) {
    pos = 32;
    next = Get32(raw + 28);
    field = 4;
  }
  // Extended fields: type, data, size of the next field.
  while (next >= 1 + field && pos + next <= size) {
    std::size_t len = next;
    // For a 2-byte chain, a size of 5 (the header-CRC field) leaves 2 data bytes.
    std::size_t dataLen = len - 1 - field;
    if (raw[pos] == 0x01) {
      file.clear();
      SplitStoredName(name(pos + 1, dataLen), file);
    } else if (raw[pos] == 0x02) {
      folder.clear();
      SplitStoredName(name(pos + 1, dataLen), folder);
    } else if (raw[pos] == 0x42 && dataLen >= 16) {
      header.has64BitSizes = true;
      header.packedSize64 = Get32(raw + pos + 1) | (Get32(raw + pos + 5) << 32);
      header.size64 = Get32(raw + pos + 9) | (Get32(raw + pos + 13) << 32);
    }
    // The next field's size sits in this field's last bytes.
    next = field == 4 ? Get32(raw + pos + len - 4) : Get16(raw + pos + len - 2);
    pos += len;
  }
  folder.insert(folder.end(), file.begin(), file.end());
  header.path = std::move(folder);
  return header;
}

std::vector<std::string> SafeParts(const std::vector<std::string>& stored, bool keepFolders) {
  std::vector<std::string> parts;
  for (const std::string& part : stored) {
    if (part.empty() || part == ".") continue;
    // Drops the part before it; at the top it is just ignored, so the result never climbs above
    // the target.
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    std::string clean = part;
    for (char& c : clean) {
      auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F) c = '_';
    }
    parts.push_back(std::move(clean));
  }
  if (!keepFolders && parts.size() > 1) parts.erase(parts.begin(), parts.end() - 1);
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

std::string Level2Header(const Level2Fields& f) {
  std::string h;
  Put16(h, 0);  // header size, set below
  h += f.method.substr(0, 5);
  Put32(h, f.packedSize);
  Put32(h, f.size);
  Put32(h, f.unixTime);
  h.push_back(0x20);  // MS-DOS attribute: archive
  h.push_back(2);     // header level
  Put16(h, f.crc);
  h.push_back('M');   // written by an MS-DOS/Windows-style archiver
  Put16(h, 5);        // first extended field: the header CRC
  // Index of the CRC data, after the type byte pushed next; it stays zero until the whole header
  // is summed.
  std::size_t crcAt = h.size() + 1;
  h.push_back(0x00);
  Put16(h, 0);
  Put16(h, static_cast<unsigned>(3 + f.name.size()));
  h.push_back(0x01);  // file name
  h += f.name;
  Put16(h, 0);        // no more fields
  // A header size whose low byte is 0 would read as the end of the archive.
  if ((h.size() & 0xFF) == 0) h.push_back(0);
  // The size goes in before the CRC is taken, so the CRC covers it. With a 5-byte name the header
  // is 39 bytes.
  h[0] = static_cast<char>(h.size() & 0xFF);
  h[1] = static_cast<char>((h.size() >> 8) & 0xFF);
  std::uint16_t crc = Crc16(0, h.data(), h.size());
  h[crcAt] = static_cast<char>(crc & 0xFF);
  h[crcAt + 1] = static_cast<char>(crc >> 8);
  return h;
}

}  // namespace zk::lha
