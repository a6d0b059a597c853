#pragma once
// A small data store for tests: records of the data service at their exact lengths, padded as
// the service pads them (digits "0", texts blank), with only the fields a test names set, each
// appended to the store file it belongs in under Core.DataFolder; and the horses' race index
// files. Shared by the tests of the card, the prediction and the views.

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/record_layouts.h"

namespace zk::testing {

// A field and the text it holds. A text shorter than its field is padded as the service pads
// that field: full-width blanks in a name field, else half-width blanks.
struct FieldText {
  Field field;
  std::string_view text;
};

// A record of kind ("RA", "SE", "UM", "KS", "CH", "RC", …) with data kind dataKind and the
// given fields; every other byte is the service's padding; CR LF at its end.
std::string ServiceRecord(std::string_view kind, char dataKind, std::initializer_list<FieldText> fields);

// Writes one field of a record built by ServiceRecord, padded the same way.
void SetField(std::string& record, const Field& field, std::string_view text);

// Appends the record to the store file it belongs in; returns that file's path.
std::string AddRecord(const std::string& record);

// Appends a race to a horse's race index file (entries must be added in race-key order).
void AddHorseRun(std::string_view horseId, std::string_view raceKey, std::string_view horseNumber);

}  // namespace zk::testing
