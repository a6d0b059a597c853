// Packing: each file becomes a level-2 entry packed with -lh5- (stored as -lh0- when that
// does not shrink it), written to a temporary file beside the archive and renamed over it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

// Appends one entry at *end of out; *end moves past it.
LhaResult PackOne(std::FILE* out, const std::string& file, const std::string& name, off_t* end) {
  File in(std::fopen(FsPath(file).c_str(), "rb"));
  struct stat st {};
  if (!in || fstat(fileno(in.get()), &st) != 0 || !S_ISREG(st.st_mode))
    return Fail(LhaStatus::ReadFailed, "cannot read " + file);

  lha::Level2Fields fields;
  fields.method = "-lh5-";
  fields.unixTime = st.st_mtime > 0 ? static_cast<std::uint32_t>(st.st_mtime) : 0;
  fields.name = name;
  const off_t headerAt = *end;
  std::string header = lha::Level2Header(fields);
  const off_t dataAt = headerAt + static_cast<off_t>(header.size());
  if (fseeko(out, headerAt, SEEK_SET) != 0 || !WriteAll(out, header.data(), header.size()))
    return Fail(LhaStatus::WriteFailed, "cannot write the archive");

  constexpr std::uint64_t kMaxSize = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint8_t> buf(256 * 1024);
  lha::Lh5Encoder encoder;
  std::uint64_t size = 0, packed = 0;
  std::uint16_t crc = 0;
  auto drain = [&]() {
    std::vector<std::uint8_t>& bytes = encoder.output();
    packed += bytes.size();
    bool ok = WriteAll(out, bytes.data(), bytes.size());
    bytes.clear();
    return ok;
  };
  for (;;) {
    std::size_t n = std::fread(buf.data(), 1, buf.size(), in.get());
    if (n == 0) break;
    size += n;
    if (size > kMaxSize) return Fail(LhaStatus::BadArgument, file + " is too large for an LHA archive");
    crc = lha::Crc16(crc, buf.data(), n);
    encoder.Write(buf.data(), n);
    if (!drain()) return Fail(LhaStatus::WriteFailed, "cannot write the archive");
  }
  if (std::ferror(in.get())) return Fail(LhaStatus::ReadFailed, "cannot read " + file);
  encoder.Finish();
  if (!drain()) return Fail(LhaStatus::WriteFailed, "cannot write the archive");

  if (packed >= size) {
    // Packing did not pay: store the bytes as they are, read again (and checked again).
    packed = 0;
    std::uint16_t again = 0;
    if (fseeko(in.get(), 0, SEEK_SET) != 0 || fseeko(out, dataAt, SEEK_SET) != 0)
      return Fail(LhaStatus::WriteFailed, "cannot write the archive");
    for (;;) {
      std::size_t n = std::fread(buf.data(), 1, buf.size(), in.get());
      if (n == 0 || packed + n > size) {
        packed += n;
        break;
      }
      again = lha::Crc16(again, buf.data(), n);
      packed += n;
      if (!WriteAll(out, buf.data(), n)) return Fail(LhaStatus::WriteFailed, "cannot write the archive");
    }
    if (std::ferror(in.get()) || packed != size || again != crc)
      return Fail(LhaStatus::ReadFailed, file + " changed while it was packed");
    fields.method = "-lh0-";
  }

  fields.packedSize = static_cast<std::uint32_t>(packed);
  fields.size = static_cast<std::uint32_t>(size);
  fields.crc = crc;
  header = lha::Level2Header(fields);
  if (fseeko(out, headerAt, SEEK_SET) != 0 || !WriteAll(out, header.data(), header.size()))
    return Fail(LhaStatus::WriteFailed, "cannot write the archive");
  *end = dataAt + static_cast<off_t>(packed);
  return {};
}

}  // namespace

LhaResult LhaPack(const std::string& archivePath, const std::vector<std::string>& files) {
  if (files.empty()) return Fail(LhaStatus::BadArgument, "no files to pack into " + archivePath);
  std::vector<std::string> names;
  for (const std::string& file : files) {
    std::string name = BaseName(file);
    if (name.empty() || name.size() > kMaxName)
      return Fail(LhaStatus::BadArgument, "cannot store the name of " + file);
    names.push_back(std::move(name));
  }

  const fs::path target = FsPath(archivePath);
  fs::path temporary;
  std::FILE* out = CreateTemporary(target, &temporary);
  if (out == nullptr) return Fail(LhaStatus::WriteFailed, "cannot write " + archivePath);
  std::vector<char> buffer(1 << 20);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());

  LhaResult result;
  off_t end = 0;
  for (std::size_t i = 0; result && i < files.size(); ++i) result = PackOne(out, files[i], names[i], &end);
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

}  // namespace zk
