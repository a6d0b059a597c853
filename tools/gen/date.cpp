#include "date.h"

#include <cstdio>

namespace zk::gen {

Date Date::FromYmd(int y, int m, int d) {
  // Days from civil (H. Hinnant's algorithm).
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return Date{era * 146097 + doe - 719468};
}

void Date::Ymd(int& y, int& m, int& d) const {
  const int z = days + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

int Date::Year() const {
  int y, m, d;
  Ymd(y, m, d);
  return y;
}
int Date::Month() const {
  int y, m, d;
  Ymd(y, m, d);
  return m;
}
int Date::Day() const {
  int y, m, d;
  Ymd(y, m, d);
  return d;
}

std::string Date::Text() const {
  int y, m, d;
  Ymd(y, m, d);
  // Room for three ints of any value: a date past year 9999 or a broken day count still reads
  // whole instead of being cut.
  char buf[3 * 11 + 1];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

bool Date::Parse(const std::string& text, Date& out) {
  if (text.size() != 8) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const int y = std::stoi(text.substr(0, 4));
  const int m = std::stoi(text.substr(4, 2));
  const int d = std::stoi(text.substr(6, 2));
  if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  Date r = FromYmd(y, m, d);
  if (r.Month() != m) return false;  // e.g. 20230230
  out = r;
  return true;
}

namespace {

// The n-th (1-based) Monday of a month.
Date NthMonday(int y, int m, int n) {
  Date first = Date::FromYmd(y, m, 1);
  int offset = (8 - first.Weekday()) % 7;  // days to the first Monday
  return first + offset + 7 * (n - 1);
}

int EquinoxDay(int y, double base) {
  return static_cast<int>(base + 0.242194 * (y - 1980) - (y - 1980) / 4);
}

// Holidays named by the law, before substitutes and bridge days.
bool IsNamedHoliday(Date d) {
  int y, m, day;
  d.Ymd(y, m, day);
  switch (m) {
    case 1:
      return day == 1 || d == NthMonday(y, 1, 2);
    case 2:
      return day == 11 || (y >= 2020 && day == 23);
    case 3:
      return day == EquinoxDay(y, 20.8431);
    case 4:
      return day == 29;
    case 5:
      return day == 3 || day == 4 || day == 5;
    case 7:
      return d == NthMonday(y, 7, 3);
    case 8:
      return y >= 2016 && day == 11;
    case 9:
      return d == NthMonday(y, 9, 3) || day == EquinoxDay(y, 23.2488);
    case 10:
      return d == NthMonday(y, 10, 2);
    case 11:
      return day == 3 || day == 23;
    case 12:
      return y <= 2018 && day == 23;
    default:
      return false;
  }
}

}  // namespace

bool IsHoliday(Date d) {
  if (IsNamedHoliday(d)) return true;
  // Substitute holiday: the first non-holiday after a holiday that fell on a Sunday.
  for (Date p = d - 1; IsNamedHoliday(p); p = p - 1) {
    if (p.IsSunday()) return true;
  }
  // A weekday between two holidays is a holiday too.
  return !d.IsSunday() && IsNamedHoliday(d - 1) && IsNamedHoliday(d + 1);
}

}  // namespace zk::gen
