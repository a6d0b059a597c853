/*
 * Builds service records from the service's own empty record of each kind, so only the fields a
 * test names differ from real padding. AddRecord and AddHorseRun append to files under the store,
 * creating folders as needed.
 */
#include "support/store_builder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/system/file_system.h"
#include "core/data_store.h"
#include "platform/text/cp932.h"
#include "tools/gen/records.h"

namespace zk::testing {
namespace {

void Append(const std::string& path, std::string_view bytes) {
  // A record with no file path fails loudly, so its bytes are never lost.
  if (path.empty()) throw std::invalid_argument("the record names no store file");
  const DiskPath p = ToFsPath(path);
  std::filesystem::create_directories(p.path().parent_path());
  // Appended in binary, so the record's bytes, CR LF included, are written unchanged.
  std::ofstream(p.path(), std::ios::binary | std::ios::app) << bytes;
}

// The service's empty record of a kind: its padding.
std::string Template(std::string_view kind) {
  const std::string kindText(kind);
  // Only the kind matters here; the fixed data kind and date are overwritten or unused by callers.
  return gen::Rec(kindText.c_str(), '0', gen::Date::FromYmd(2024, 1, 1)).Take();
}

}  // namespace

void SetField(std::string& record, const Field& field, std::string_view text) {
  const std::string& wide = J("　");
  // A field counts as a name field when the template's padding for it begins with a full-width
  // blank.
  const bool nameField = Read(Template(Read(record, layout::Head.recordKind)), field).substr(0, 2) == wide;
  Write(record, field, text, nameField ? std::string_view(wide) : std::string_view(" "));
}

std::string ServiceRecord(std::string_view kind, char dataKind, std::initializer_list<FieldText> fields) {
  std::string record = Template(kind);
  // Byte 2 of every record holds the data kind.
  record[2] = dataKind;
  for (const FieldText& f : fields) SetField(record, f.field, f.text);
  return record;
}

std::string AddRecord(const std::string& record) {
  const std::string path = RecordFilePath(record);
  Append(path, record);
  return path;
}

void AddHorseRun(std::string_view horseId, std::string_view raceKey, std::string_view horseNumber) {
  std::string entry(raceKey);
  entry.append(horseNumber);
  Append(HorseRaceIndex(horseId), entry);
}

}  // namespace zk::testing
