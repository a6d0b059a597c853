// Packing: each file becomes a level-2 entry packed with -lh5- (stored as -lh0- when that
// does not shrink it), written to a temporary file beside the archive and renamed over it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <limits>
#include <memory>

#include "platform/archive/crc16.h"
#include "platform/archive/lh5_encoder.h"
#include "platform/archive/lha.h"
#include "platform/archive/lha_format.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using lha::FsPath;

LhaResult Fail(LhaStatus status, std::string message) { return {status, std::move(message)}; }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t kMaxName = 255;

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(std::FILE* f, const void* data, std::size_t n) {
  return n == 0 || std::fwrite(data, 1, n, f) == n;
}

// A new file beside path, created empty with the usual permissions.
std::FILE* CreateTemporary(const fs::path& path, fs::path* created) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = path;
    candidate += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    std::FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
      close(fd);
      unlink(candidate.c_str());
      return nullptr;
    }
    *created = candidate;
    return f;
  }
  return nullptr;
}

// The bytes of one entry, in blocks: a file read through, or bytes held in memory.
class Source {
 public:
  virtual ~Source() = default;
  // The next block into *data and *n (0 at the end); false on a read error.
  virtual bool Next(const std::uint8_t** data, std::size_t* n) = 0;
  // Back to the first block; false on an error.
  virtual bool Rewind() = 0;
};

constexpr std::size_t kBlock = 256 * 1024;

class FileSource final : public Source {
 public:
  explicit FileSource(std::FILE* in) : in_(in), buf_(kBlock) {}
  bool Next(const std::uint8_t** data, std::size_t* n) override {
    *n = std::fread(buf_.data(), 1, buf_.size(), in_);
    *data = buf_.data();
    return *n > 0 || !std::ferror(in_);
  }
  bool Rewind() override { return fseeko(in_, 0, SEEK_SET) == 0; }

 private:
  std::FILE* in_;
  std::vector<std::uint8_t> buf_;
};

class MemorySource final : public Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  bool Next(const std::uint8_t** data, std::size_t* n) override {
    *n = std::min(kBlock, bytes_.size() - at_);
    *data = reinterpret_cast<const std::uint8_t*>(bytes_.data() + at_);
    at_ += *n;
    return true;
  }
  bool Rewind() override {
    at_ = 0;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Where an archive is written: a file, or bytes in memory. Writes go at the position last sought.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool Seek(off_t at) = 0;
  virtual bool Write(const void* data, std::size_t n) = 0;
};

class FileSink final : public Sink {
 public:
  explicit FileSink(std::FILE* out) : out_(out) {}
  bool Seek(off_t at) override { return fseeko(out_, at, SEEK_SET) == 0; }
  bool Write(const void* data, std::size_t n) override { return WriteAll(out_, data, n); }

 private:
  std::FILE* out_;
};

class MemorySink final : public Sink {
 public:
  explicit MemorySink(std::string& bytes) : bytes_(bytes) {}
  bool Seek(off_t at) override {
    if (at < 0) return false;
    at_ = static_cast<std::size_t>(at);
    return true;
  }
  bool Write(const void* data, std::size_t n) override {
    if (n == 0) return true;  // an empty entry's data may come without any buffer
    if (bytes_.size() < at_ + n) bytes_.resize(at_ + n);
    std::memcpy(bytes_.data() + at_, data, n);
    at_ += n;
    return true;
  }

 private:
  std::string& bytes_;
  std::size_t at_ = 0;
};

// Appends one entry of the source's bytes, stored under name, at *end of out; *end moves past
// it. what names the source in messages.
LhaResult PackOne(Sink& out, Source& in, const std::string& what, const std::string& name,
                  std::uint32_t unixTime, off_t* end) {
  lha::Level2Fields fields;
  fields.method = "-lh5-";
  fields.unixTime = unixTime;
  fields.name = name;
  const off_t headerAt = *end;
  std::string header = lha::Level2Header(fields);
  const off_t dataAt = headerAt + static_cast<off_t>(header.size());
  if (!out.Seek(headerAt) || !out.Write(header.data(), header.size()))
    return Fail(LhaStatus::WriteFailed, "cannot write the archive");

  constexpr std::uint64_t kMaxSize = std::numeric_limits<std::uint32_t>::max();
  lha::Lh5Encoder encoder;
  std::uint64_t size = 0, packed = 0;
  std::uint16_t crc = 0;
  auto drain = [&]() {
    std::vector<std::uint8_t>& bytes = encoder.output();
    packed += bytes.size();
    bool ok = out.Write(bytes.data(), bytes.size());
    bytes.clear();
    return ok;
  };
  const std::uint8_t* data = nullptr;
  std::size_t n = 0;
  for (;;) {
    if (!in.Next(&data, &n)) return Fail(LhaStatus::ReadFailed, "cannot read " + what);
    if (n == 0) break;
    size += n;
    if (size > kMaxSize) return Fail(LhaStatus::BadArgument, what + " is too large for an LHA archive");
    crc = lha::Crc16(crc, data, n);
    encoder.Write(data, n);
    if (!drain()) return Fail(LhaStatus::WriteFailed, "cannot write the archive");
  }
  encoder.Finish();
  if (!drain()) return Fail(LhaStatus::WriteFailed, "cannot write the archive");

  if (packed >= size) {
    // Packing did not pay: store the bytes as they are, read again (and checked again).
    packed = 0;
    std::uint16_t again = 0;
    if (!in.Rewind() || !out.Seek(dataAt))
      return Fail(LhaStatus::WriteFailed, "cannot write the archive");
    for (;;) {
      if (!in.Next(&data, &n)) return Fail(LhaStatus::ReadFailed, "cannot read " + what);
      if (n == 0 || packed + n > size) {
        packed += n;
        break;
      }
      again = lha::Crc16(again, data, n);
      packed += n;
      if (!out.Write(data, n)) return Fail(LhaStatus::WriteFailed, "cannot write the archive");
    }
    if (packed != size || again != crc) return Fail(LhaStatus::ReadFailed, what + " changed while it was packed");
    fields.method = "-lh0-";
  }

  fields.packedSize = static_cast<std::uint32_t>(packed);
  fields.size = static_cast<std::uint32_t>(size);
  fields.crc = crc;
  header = lha::Level2Header(fields);
  if (!out.Seek(headerAt) || !out.Write(header.data(), header.size()))
    return Fail(LhaStatus::WriteFailed, "cannot write the archive");
  *end = dataAt + static_cast<off_t>(packed);
  return {};
}

// The entry of the file at path, stored under name, with the file's time.
LhaResult PackFile(std::FILE* out, const std::string& file, const std::string& name, off_t* end) {
  File in(std::fopen(FsPath(file).c_str(), "rb"));
  struct stat st {};
  if (!in || fstat(fileno(in.get()), &st) != 0 || !S_ISREG(st.st_mode))
    return Fail(LhaStatus::ReadFailed, "cannot read " + file);
  FileSource source(in.get());
  FileSink sink(out);
  return PackOne(sink, source, file, name, st.st_mtime > 0 ? static_cast<std::uint32_t>(st.st_mtime) : 0, end);
}

// A new archive at archivePath of count entries, each appended by pack(out, i, &end): written to a
// temporary file beside it and renamed over any old one only when complete.
template <class PackEntry>
LhaResult WriteArchive(const std::string& archivePath, std::size_t count, PackEntry pack) {
  const fs::path target = FsPath(archivePath);
  fs::path temporary;
  std::FILE* out = CreateTemporary(target, &temporary);
  if (out == nullptr) return Fail(LhaStatus::WriteFailed, "cannot write " + archivePath);
  std::vector<char> buffer(1 << 20);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());

  LhaResult result;
  off_t end = 0;
  for (std::size_t i = 0; result && i < count; ++i) result = pack(out, i, &end);
  if (result) {
    // The end mark, then the file cut there (a stored entry may have replaced longer
    // packed data).
    const char zero = 0;
    if (fseeko(out, end, SEEK_SET) != 0 || !WriteAll(out, &zero, 1) || std::fflush(out) != 0 ||
        ftruncate(fileno(out), end + 1) != 0 || fsync(fileno(out)) != 0)
      result = Fail(LhaStatus::WriteFailed, "cannot write " + archivePath);
  }
  if (std::fclose(out) != 0 && result) result = Fail(LhaStatus::WriteFailed, "cannot write " + archivePath);
  std::error_code ec;
  if (result) {
    fs::rename(temporary, target, ec);
    if (ec) result = Fail(LhaStatus::WriteFailed, "cannot write " + archivePath);
  }
  if (!result) fs::remove(temporary, ec);
  return result;
}

bool StorableName(const std::string& name) { return !name.empty() && name.size() <= kMaxName; }

// The entries' names checked as LhaPackMembersInto stores them; what names the archive in messages.
LhaResult CheckMemberNames(const std::string& what, const std::vector<LhaMember>& members) {
  if (members.empty()) return Fail(LhaStatus::BadArgument, "no files to pack into " + what);
  for (const LhaMember& m : members) {
    if (!StorableName(m.name) || m.name.find('/') != std::string::npos)
      return Fail(LhaStatus::BadArgument, "cannot store the name " + m.name);
  }
  return {};
}

std::uint32_t PackingTime(const LhaMember& m, std::uint32_t now) { return m.unixTime ? m.unixTime : now; }

std::uint32_t Now() { return static_cast<std::uint32_t>(std::max<std::time_t>(std::time(nullptr), 0)); }

}  // namespace

LhaResult LhaPack(const std::string& archivePath, const std::vector<std::string>& files) {
  if (files.empty()) return Fail(LhaStatus::BadArgument, "no files to pack into " + archivePath);
  std::vector<std::string> names;
  for (const std::string& file : files) {
    std::string name = BaseName(file);
    if (!StorableName(name)) return Fail(LhaStatus::BadArgument, "cannot store the name of " + file);
    names.push_back(std::move(name));
  }
  return WriteArchive(archivePath, files.size(),
                      [&](std::FILE* out, std::size_t i, off_t* end) { return PackFile(out, files[i], names[i], end); });
}

LhaResult LhaPackMembersInto(const std::vector<LhaMember>& members, std::string& archive) {
  archive.clear();
  if (LhaResult checked = CheckMemberNames("memory", members); !checked) return checked;
  const std::uint32_t now = Now();
  MemorySink sink(archive);
  off_t end = 0;
  for (const LhaMember& m : members) {
    MemorySource source(m.bytes);
    if (LhaResult packed = PackOne(sink, source, m.name, m.name, PackingTime(m, now), &end); !packed) {
      archive.clear();
      return packed;
    }
  }
  // The end mark, the archive cut there (a stored entry may have replaced longer packed data).
  archive.resize(static_cast<std::size_t>(end));
  archive.push_back('\0');
  return {};
}

}  // namespace zk
