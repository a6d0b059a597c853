#pragma once
// Race name, class and earnings rules over the codes and texts of race records: weekday names,
// the going of a race, short race names, class texts and levels, gaps in a corner passing
// order, and the class earnings a first or second place adds.

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

// "1" 土, "2" 日, "3" 祝, "4" 月, "5" 火, "6" 水, "7" 木, "8" 金; "　" for any other text.
const std::string& WeekdayCodeName(std::string_view weekdayCode);

// The surface of a track code: "ダ" for the dirt tracks 23 and 24, "障" for the jump tracks
// (above 50), else "芝".
const std::string& SurfaceOfTrack(int track);

// Going codes: 1 良, 2 稍重, 3 重, 4 不良. The name ("稍重") and the one-character form ("稍")
// of a code; empty outside 1..4.
const std::string& GoingName(int code);
const std::string& GoingLetter(int code);
// The code of a going name ("良" … "不良"); 0 for any other text.
int GoingCodeOfName(std::string_view name);
// Whether a race on the track takes the dirt going: the dirt tracks 23 and 24 and the jump
// track 52 that runs from turf onto dirt; every other track takes the turf going.
bool DirtGoingTrack(std::string_view track);
// The going code of a race record (RA), from the field its track takes; 0 when the going is not
// announced or the field holds no code 1..4.
int RaceGoingCode(std::string_view raceRecord);

// The short form of a race name for narrow columns (ステークス → Ｓ, sponsors and leading
// words dropped, ...). The 60-byte name field may be passed trimmed or not.
std::string AbbreviateRaceName(std::string_view raceName);

// Class text of 4 bytes from race condition code (3), grade code (1) and racecourse code (2):
// ＧⅠ ＧⅡ ＧⅢ 重賞 ＪⅠ ＪⅡ ＪⅢ ＯＰ 新馬 未出 未勝 地方 海外, or the class limit (" 500", "1600").
std::string GradeClassText(std::string_view condition, std::string_view grade, std::string_view course);
// The same in up to 6 bytes: J・GⅠ.., 未出走, 未勝利, "500万", "1600万".
std::string GradeClassLongText(std::string_view condition, std::string_view grade, std::string_view course);

// Class level 0..13 of a class text (as GradeClassText gives it), race kind code (2), race
// symbol code (3) and the age-bonus switch (1 = on).
int ClassLevel(std::string_view classText, std::string_view kindCode, std::string_view symbolCode,
               std::uint8_t ageBonus);

// Twice the gap count in front of the runner whose number starts at 1-based position p of a
// corner passing-order text ("," weighs 1, "-" 2, "=" 5; groups in parentheses run abreast).
int PassingOrderGap(std::string_view passingOrder, int position);

// 1-based position of horse number `number` (no leading zero) in a passing-order text, or 0:
// a match with a digit just before or just after it is part of another number.
int PassingOrderPosition(std::string_view passingOrder, int number);

// A corner text with the leading "0" of each two-digit position blanked, "00" made two blanks.
std::string BlankCornerZeros(std::string_view corners);

// The 8-digit amount (100 yen) that a first ("01") or second ("02") place adds to a horse's
// class earnings. With recordSwitch not "0" the prize of races from 2007 on (2006 for some
// kinds) is read from the stored race record; otherwise prize is used. unused is not consulted.
// Throws FileError when the race file cannot be read.
std::string EarningsClassAmount(std::string_view raceKey, std::string_view unused, std::string_view kindCode,
                                std::string_view grade, std::string_view condition, std::string_view place,
                                std::string_view recordSwitch, std::string_view prize);

}  // namespace zk
