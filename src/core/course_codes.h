#pragma once
// Racecourse code tables: names, initials and display order of the two-character racecourse
// codes of the data service ("01".."10" JRA, "30".."61" local, letter-led foreign).
// Every argument is compared whole; a code or name not in the table gives the default.

#include <string>
#include <string_view>

namespace zk {

// The two-character name, always 4 bytes (three half-width characters get a trailing blank);
// empty text for an unknown code.
const std::string& CourseCodeName(std::string_view code);
// The full name (up to 10 bytes); empty text for an unknown code.
const std::string& CourseCodeFullName(std::string_view code);
// The initial of a name as CourseCodeName gives it (4 bytes, trailing blank included);
// "　" for any other text.
const std::string& CourseNameInitial(std::string_view name);
// Display order 1..10 of a JRA racecourse code (東京 first, 函館 last); 999 for any other.
int CourseOrderIndex(std::string_view code);
// Display order 1..10 of a JRA racecourse name (東京 .. 函館, 4 bytes); 999 for any other.
int CourseOrderIndexByName(std::string_view name);
// The JRA racecourse code of display order 1..10; "00" for any other number.
std::string CourseCodeByOrder(int order);
// The JRA racecourse code of the second data service's racecourse number "00".."09";
// empty text for any other.
std::string AltCourseCode(std::string_view number);

}  // namespace zk
