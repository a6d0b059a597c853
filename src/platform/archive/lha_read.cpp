// Check, list and extract, on liblhasa: the library reads the headers and decodes the
// data; names come from the raw header bytes (so CP932 names stay as stored), and every
// entry's length and CRC-16, the archive's end and every write are checked here.

#include <lhasa.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <system_error>

#include "platform/archive/crc16.h"
#include "platform/archive/lha.h"
#include "platform/archive/lha_format.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using lha::FsPath;

LhaResult Fail(LhaStatus status, std::string message) { return {status, std::move(message)}; }

using Sink = std::function<bool(const std::uint8_t*, std::size_t)>;

// The data of an entry made on a classic Macintosh may start with a MacBinary header: 128
// bytes holding the file's name, type, fork lengths and dates, followed by the data fork
// and the resource fork. Such an entry is written as its data fork alone (its resource
// fork where it has no data fork). A header is taken as one only when it names the entry,
// its fork lengths and the header, rounded up to 128 bytes, make the entry's size, and
// the fields that must be zero are; anything else is written as it stands.
class MacBinaryFilter {
 public:
  static constexpr std::size_t kHeader = 128;

  MacBinaryFilter(bool macintosh, std::string name, std::uint64_t size)
      : active_(macintosh && size >= kHeader), name_(std::move(name)), size_(size) {}

  // Passes on to sink what is written of the next n decoded bytes.
  bool Pass(const std::uint8_t* data, std::size_t n, const Sink& sink) {
    if (active_ && head_.size() < kHeader) {
      std::size_t take = std::min(n, kHeader - head_.size());
      head_.insert(head_.end(), data, data + take);
      data += take;
      n -= take;
      if (head_.size() < kHeader) return true;
      Recognise();
      if (!Emit(head_.data(), head_.size(), sink)) return false;
    }
    return Emit(data, n, sink);
  }

  // Passes on what was held back of data too short to hold a header.
  bool Finish(const Sink& sink) {
    return !active_ || head_.size() >= kHeader || Emit(head_.data(), head_.size(), sink);
  }

 private:
  static std::uint32_t Big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }
  static bool Zero(const std::uint8_t* p, std::size_t n) {
    return std::all_of(p, p + n, [](std::uint8_t b) { return b == 0; });
  }

  void Recognise() {
    const std::uint8_t* h = head_.data();
    const std::size_t nameLen = h[1];
    // Offsets: 0 version, 1 name length, 2-64 name, 74 and 82 zero, 83 data fork length,
    // 87 resource fork length, 99-127 comment length and later fields, unused here.
    if (h[0] != 0 || nameLen == 0 || nameLen > 63 || nameLen != name_.size() ||
        std::memcmp(h + 2, name_.data(), nameLen) != 0 || !Zero(h + 2 + nameLen, 63 - nameLen) || h[74] != 0 ||
        h[82] != 0 || !Zero(h + 99, kHeader - 99))
      return;
    const std::uint64_t dataFork = Big32(h + 83), resourceFork = Big32(h + 87);
    if ((kHeader + dataFork + resourceFork + kHeader - 1) / kHeader * kHeader != size_) return;
    from_ = kHeader;
    to_ = kHeader + (dataFork > 0 ? dataFork : resourceFork);
  }

  // Passes on the part of the next n bytes that lies between from_ and to_.
  bool Emit(const std::uint8_t* data, std::size_t n, const Sink& sink) {
    const std::uint64_t at = at_;
    at_ += n;
    const std::uint64_t begin = std::max(at, from_), end = std::min(at_, to_);
    return begin >= end || sink(data + (begin - at), static_cast<std::size_t>(end - begin));
  }

  bool active_;
  std::string name_;
  std::uint64_t size_;
  std::vector<std::uint8_t> head_;
  std::uint64_t at_ = 0;  // decoded bytes passed through Emit
  std::uint64_t from_ = 0, to_ = std::numeric_limits<std::uint64_t>::max();
};

// The archive file under liblhasa's input stream. Skips are kept inside the file, and the
// first read of each header is noted so that the end of the archive can be told from a
// broken header.
struct Source {
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
  std::uint64_t pos = 0;
  bool readError = false;
  bool skipPastEnd = false;
  bool armed = false;  // the next read starts a header
  bool probed = false;
  std::uint64_t probeAt = 0;
  std::size_t probeGot = 0;
  unsigned char probeFirst = 0;

  static int Read(void* handle, void* buf, std::size_t n) {
    auto* s = static_cast<Source*>(handle);
    std::size_t got = std::fread(buf, 1, n, s->file);
    if (got < n && std::ferror(s->file)) {
      s->readError = true;
      return -1;
    }
    if (s->armed) {
      s->armed = false;
      s->probed = true;
      s->probeAt = s->pos;
      s->probeGot = got;
      s->probeFirst = got > 0 ? static_cast<unsigned char*>(buf)[0] : 0;
    }
    s->pos += got;
    return static_cast<int>(got);
  }

  static int Skip(void* handle, std::size_t n) {
    auto* s = static_cast<Source*>(handle);
    if (s->pos > s->size || n > s->size - s->pos) {
      s->skipPastEnd = true;
      return 0;
    }
    if (fseeko(s->file, static_cast<off_t>(n), SEEK_CUR) != 0) {
      s->readError = true;
      return 0;
    }
    s->pos += n;
    return 1;
  }
};

const LHAInputStreamType kSourceType = {&Source::Read, &Source::Skip, nullptr};

class ArchiveReader {
 public:
  ~ArchiveReader() {
    if (reader_ != nullptr) lha_reader_free(reader_);
    if (stream_ != nullptr) lha_input_stream_free(stream_);
    if (src_.file != nullptr) std::fclose(src_.file);
  }

  LhaResult Open(const std::string& path) {
    path_ = path;
    src_.file = std::fopen(FsPath(path).c_str(), "rb");
    struct stat st {};
    if (src_.file == nullptr || fstat(fileno(src_.file), &st) != 0 || !S_ISREG(st.st_mode))
      return Fail(LhaStatus::CannotOpen, "cannot open the archive " + path);
    src_.size = static_cast<std::uint64_t>(st.st_size);
    // A file that starts like an LHA header (even with a damaged method field) is a plain
    // archive: its first entry must be read right there, never a later one found by the
    // search for the archive inside a self-extracting program.
    startLength_ = std::fread(start_, 1, sizeof start_, src_.file);
    // (A PMarc self-extractor starts with a "-pms-" field of its own.)
    startsLikeLha_ = startLength_ == sizeof start_ && std::memcmp(start_ + 2, "-pms-", 5) != 0 &&
                     (start_[2] == '-') + (start_[6] == '-') + (start_[3] == 'l' || start_[3] == 'p') +
                             (start_[4] == 'h' || start_[4] == 'z' || start_[4] == 'm') >= 3;
    if (fseeko(src_.file, 0, SEEK_SET) != 0) return Fail(LhaStatus::CannotOpen, "cannot read the archive " + path);
    stream_ = lha_input_stream_new(&kSourceType, &src_);
    if (stream_ != nullptr) reader_ = lha_reader_new(stream_);
    if (reader_ == nullptr) return Fail(LhaStatus::CannotOpen, "cannot read the archive " + path);
    lha_reader_set_dir_policy(reader_, LHA_READER_DIR_PLAIN);
    return {};
  }

  // The next entry; *end is set (and the result tells whether the archive ended cleanly)
  // when there is none.
  LhaResult Next(LhaEntry& entry, bool* end) {
    *end = false;
    do {
      src_.armed = true;
      src_.probed = false;
      header_ = lha_reader_next_file(reader_);
    } while (header_ != nullptr && lha_reader_current_is_fake(reader_));
    src_.armed = false;
    if (header_ == nullptr) {
      *end = true;
      return EndResult();
    }
    if (++count_ == 1 && startsLikeLha_ &&
        (header_->raw_data_len < startLength_ || std::memcmp(header_->raw_data, start_, startLength_) != 0))
      return Fail(LhaStatus::Damaged, "broken header at the start of " + path_);
    lhMethods_ = lhMethods_ || std::string_view(header_->compress_method).substr(0, 3) == "-lh";
    entry = LhaEntry{};
    entry.method.assign(header_->compress_method, 5);
    entry.size = header_->length;
    entry.packedSize = header_->compressed_length;
    entry.crc = header_->crc;
    entry.headerLevel = header_->header_level;
    entry.isLink = header_->symlink_target != nullptr;
    entry.isFolder = entry.method == LHA_COMPRESS_TYPE_DIR && !entry.isLink;
    const lha::StoredHeader stored =
        lha::ReadStoredHeader(header_->raw_data, header_->raw_data_len, header_->header_level);
    entry.name = lha::JoinParts(stored.path);
    if (entry.isLink) entry.name = entry.name.substr(0, entry.name.find('|'));
    name_ = entry.name;
    fileName_ = stored.path.empty() ? std::string() : stored.path.back();
    // liblhasa reads only the 32-bit size fields: the data of a larger entry would come
    // out cut short, and its CRC may still agree.
    constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    if (stored.has64BitSizes && (stored.size64 > kMax32 || stored.packedSize64 > kMax32))
      return Fail(LhaStatus::TooLarge, name_ + " in " + path_ + " is larger than 4 GiB, which cannot be read");
    // liblhasa strips a MacBinary header itself, and then neither the length nor the CRC
    // of the entry can be checked here. Told that the entry comes from no particular
    // system, it passes on the whole data, which Decode checks and strips.
    macintosh_ = header_->os_type == LHA_OS_TYPE_MACOS;
    if (macintosh_) header_->os_type = LHA_OS_TYPE_UNKNOWN;
    return {};
  }

  // Decodes the current entry's data into sink (when given) and checks its length and CRC.
  LhaResult Decode(const Sink& sink) {
    if (std::string_view(header_->compress_method) == LHA_COMPRESS_TYPE_DIR) return {};
    if (lha_decoder_for_name(header_->compress_method) == nullptr)
      return Fail(LhaStatus::UnsupportedMethod,
                  "unsupported method " + std::string(header_->compress_method) + " for " + name_ + " in " + path_);
    std::uint8_t buf[64 * 1024];
    std::uint16_t crc = 0;
    std::uint64_t total = 0;
    MacBinaryFilter filter(macintosh_, fileName_, header_->length);
    for (;;) {
      std::size_t n = lha_reader_read(reader_, buf, sizeof buf);
      if (n == 0) break;
      crc = lha::Crc16(crc, buf, n);
      total += n;
      if (sink && !filter.Pass(buf, n, sink)) return Fail(LhaStatus::WriteFailed, "cannot write " + name_);
    }
    if (sink && !filter.Finish(sink)) return Fail(LhaStatus::WriteFailed, "cannot write " + name_);
    if (src_.readError) return Fail(LhaStatus::CannotOpen, "cannot read the archive " + path_);
    if (total != header_->length)
      return Fail(LhaStatus::Damaged, "the data of " + name_ + " in " + path_ + " is damaged or cut short");
    if (crc != header_->crc)
      return Fail(LhaStatus::CrcMismatch, "CRC error in " + name_ + " in " + path_);
    return {};
  }

 private:
  LhaResult EndResult() const {
    if (src_.readError) return Fail(LhaStatus::CannotOpen, "cannot read the archive " + path_);
    if (count_ == 0 && startsLikeLha_) return Fail(LhaStatus::Damaged, "broken header at the start of " + path_);
    if (count_ == 0) return Fail(LhaStatus::NotAnArchive, path_ + " is not an LHA archive");
    if (src_.skipPastEnd) return Fail(LhaStatus::Damaged, path_ + " is cut short after " + name_);
    // The archive ends with a zero byte where a header would be. LArc and PMarc archives
    // may also just end with the file; an LHA archive that does was cut short.
    if (src_.probed && src_.probeGot > 0 && src_.probeFirst == 0) {
      // Some programs pad the file after the end mark; a header right after it means a
      // size field that pointed at a zero byte inside the next header.
      if (HeaderFollows(src_.probeAt + 1))
        return Fail(LhaStatus::Damaged, "broken header at byte " + std::to_string(src_.probeAt) + " of " + path_);
      return {};
    }
    if (src_.probed && src_.probeGot == 0 && !lhMethods_) return {};
    if (src_.probed && src_.probeGot == 0)
      return Fail(LhaStatus::Damaged, path_ + " ends without its end mark: cut short after " + name_);
    if (!src_.probed) return Fail(LhaStatus::Damaged, path_ + " is cut short after " + name_);
    return Fail(LhaStatus::Damaged,
                "broken header at byte " + std::to_string(src_.probeAt) + " of " + path_);
  }

  Source src_;
  LHAInputStream* stream_ = nullptr;
  LHAReader* reader_ = nullptr;
  LHAFileHeader* header_ = nullptr;
  std::string path_;
  std::string name_;  // of the current entry
  std::string fileName_;  // its last part, as stored
  bool macintosh_ = false;  // made on a classic Macintosh
  int count_ = 0;
  // True when the bytes at `at` (read past the reader, which has stopped) hold the method
  // field of an LHA header within the next few bytes.
  bool HeaderFollows(std::uint64_t at) const {
    unsigned char b[40] = {};
    if (fseeko(src_.file, static_cast<off_t>(at), SEEK_SET) != 0) return false;
    std::size_t n = std::fread(b, 1, sizeof b, src_.file);
    for (std::size_t i = 0; i + 5 <= n; ++i) {
      bool family = (b[i + 1] == 'l' && (b[i + 2] == 'h' || b[i + 2] == 'z')) || (b[i + 1] == 'p' && b[i + 2] == 'm');
      if (b[i] == '-' && b[i + 4] == '-' && family) return true;
    }
    return false;
  }

  unsigned char start_[7] = {};  // the first bytes of the file
  std::size_t startLength_ = 0;
  bool startsLikeLha_ = false;
  bool lhMethods_ = false;  // an entry of the LHA family (-lh?-) was read
};

bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// Equal names, ASCII letters compared without case (never the second byte of a CP932
// character).
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (IsLeadByte(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (IsAsciiUpper(x)) x = static_cast<unsigned char>(x + 32);
    if (IsAsciiUpper(y)) y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// An entry to be written: its decoded data (files) and its place under the target folder.
struct Planned {
  fs::path staged;
  fs::path place;  // relative, file-system names
  std::string name;
  bool folder = false;
};

// The folders an item needs: its own path for a folder, its parent for a file.
fs::path FoldersOf(const Planned& p) { return p.folder ? p.place : p.place.parent_path(); }

// Checks, before anything moves, that every item can go where it belongs: no file where a
// folder is needed (in the archive or on disk), no folder where a file goes, and no link on
// the way.
LhaResult CheckPlaces(const fs::path& target, const std::vector<Planned>& plan) {
  std::set<fs::path> folders, files;
  for (const Planned& p : plan) {
    fs::path dir;
    for (const fs::path& part : FoldersOf(p)) folders.insert(dir /= part);
    if (!p.folder) files.insert(p.place);
  }
  std::error_code ec;
  for (const Planned& p : plan) {
    bool clash = false;
    if (p.folder) {
      clash = files.count(p.place) != 0;
    } else {
      clash = folders.count(p.place) != 0 ||
              fs::symlink_status(target / p.place, ec).type() == fs::file_type::directory;
    }
    fs::path dir = target;
    for (const fs::path& part : FoldersOf(p)) {
      fs::file_type type = fs::symlink_status(dir /= part, ec).type();
      clash = clash || (type != fs::file_type::not_found && type != fs::file_type::directory);
    }
    if (clash) return Fail(LhaStatus::WriteFailed, "a file or folder is in the way of " + p.name);
  }
  return {};
}

// Creates the folders and moves the decoded files into place.
LhaResult Place(const fs::path& target, const std::vector<Planned>& plan) {
  std::error_code ec;
  for (const Planned& p : plan) {
    fs::path dir = target;
    for (const fs::path& part : FoldersOf(p)) {
      dir /= part;
      if (!fs::create_directory(dir, ec) && ec) return Fail(LhaStatus::WriteFailed, "cannot make a folder for " + p.name);
    }
    if (p.folder) continue;
    fs::rename(p.staged, target / p.place, ec);
    if (ec) return Fail(LhaStatus::WriteFailed, "cannot write " + p.name);
  }
  return {};
}

}  // namespace

LhaResult LhaCheck(const std::string& archivePath) {
  ArchiveReader reader;
  if (LhaResult r = reader.Open(archivePath); !r) return r;
  for (;;) {
    LhaEntry entry;
    bool end = false;
    LhaResult r = reader.Next(entry, &end);
    if (end || !r) return r;
    if (r = reader.Decode(nullptr); !r) return r;
  }
}

LhaResult LhaList(const std::string& archivePath, std::vector<LhaEntry>& entries) {
  entries.clear();
  ArchiveReader reader;
  if (LhaResult r = reader.Open(archivePath); !r) return r;
  for (;;) {
    LhaEntry entry;
    bool end = false;
    LhaResult r = reader.Next(entry, &end);
    if (end || !r) return r;
    entries.push_back(std::move(entry));
  }
}

LhaResult LhaExtract(const std::string& archivePath, const std::string& folder,
                     const LhaExtractOptions& options) {
  const fs::path target = FsPath(folder);
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(target, ec))
    return Fail(LhaStatus::NoFolder, "no folder " + folder);

  ArchiveReader reader;
  if (LhaResult r = reader.Open(archivePath); !r) return r;

  // Entries are decoded into a private folder inside the target and moved into place only
  // once the whole archive has proved sound.
  std::string pattern = (target / ".lha-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return Fail(LhaStatus::WriteFailed, "cannot write in " + folder);
  const fs::path staging = pattern;
  std::vector<Planned> plan;
  std::vector<bool> found(options.only.size(), false);

  auto run = [&]() -> LhaResult {
    for (;;) {
      LhaEntry entry;
      bool end = false;
      LhaResult r = reader.Next(entry, &end);
      if (end || !r) return r;
      std::vector<std::string> stored;
      lha::SplitStoredName(entry.name, stored);
      bool selected = false;
      if (options.only.empty()) {
        selected = !entry.isLink && (options.keepFolders || !entry.isFolder);
      } else if (!entry.isLink && !entry.isFolder) {
        for (std::size_t i = 0; i < options.only.size() && !selected; ++i) {
          if (!SameName(options.only[i], entry.name)) continue;
          found[i] = selected = true;
          const std::uint64_t most = i < options.mostBytes.size() ? options.mostBytes[i] : 0;
          if (most > 0 && entry.size > most)
            return Fail(LhaStatus::TooLarge, entry.name + " in " + archivePath + " holds " + std::to_string(entry.size) +
                                                 " bytes, more than the " + std::to_string(most) + " it can hold");
          stored.clear();
          lha::SplitStoredName(options.only[i], stored);
        }
      }
      if (!selected) {
        // Entries asked for by name: the others are skipped by their packed size, undecoded.
        if (options.only.empty()) {
          if (r = reader.Decode(nullptr); !r) return r;
        }
        continue;
      }
      std::vector<std::string> parts = lha::SafeParts(stored, options.keepFolders);
      if (parts.empty()) return Fail(LhaStatus::UnsafeName, "no safe name for the entry " + entry.name);
      Planned p;
      for (const std::string& part : parts) p.place /= FsPath(part);
      p.name = lha::JoinParts(parts);
      p.folder = entry.isFolder;
      if (!p.folder) {
        p.staged = staging / std::to_string(plan.size());
        std::FILE* out = std::fopen(p.staged.c_str(), "wb");
        if (out == nullptr) return Fail(LhaStatus::WriteFailed, "cannot write " + entry.name);
        r = reader.Decode([out](const std::uint8_t* data, std::size_t n) {
          return std::fwrite(data, 1, n, out) == n;
        });
        if (std::fclose(out) != 0 && r) r = Fail(LhaStatus::WriteFailed, "cannot write " + entry.name);
        if (!r) return r;
      }
      plan.push_back(std::move(p));
    }
  };

  LhaResult result = run();
  for (std::size_t i = 0; result && i < found.size(); ++i)
    if (!found[i]) result = Fail(LhaStatus::MissingEntry, options.only[i] + " is not in " + archivePath);
  if (result) result = CheckPlaces(target, plan);
  if (result) result = Place(target, plan);
  fs::remove_all(staging, ec);
  return result;
}

}  // namespace zk
