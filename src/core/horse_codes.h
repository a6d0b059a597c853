#pragma once
// Horse code tables: coat colours, countries of origin, the qualification marks before a
// horse's name, and the two-character name bucket key that files horse records.

#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Colour name of a coat colour code ("07" 芦毛); empty text for an unknown code. The code is
// read as a number and only its low 8 bits count.
const std::string& CoatColourName(std::string_view code);
// The short colour name ("07" 芦); empty text for an unknown code.
const std::string& CoatColourShort(std::string_view code);
// A short country name from a country field (full-width, blank-padded): アメリカ合衆国 → 米国;
// 外国 for a blank field; the first two characters for a country not in the table.
std::string CountryAbbrev(std::string_view country);
// The marks of a horse mark code ("41" → "［地］（外）（父）"); empty text for no marks.
const std::string& OriginMarkText(std::string_view code);
// The bucket key of a horse name from its first character: "AA".."NN" for katakana, "0A".."0Z"
// for a Latin letter, "ZZ" for anything else, empty text for an empty name.
std::string NameInitialKey(std::string_view name);
// The sex of a horse by its sex code: "牡" for "1", "牝" for "2", "ｾﾝ" for "3", else "？".
std::string HorseSexText(std::string_view code);
// The 99 bucket keys: "ZZ", the katakana keys in kana order (AA II UU EE OO VV KA ... WO NN),
// then "0A".."0Z".
const std::vector<std::string>& NameBucketKeys();

}  // namespace zk
