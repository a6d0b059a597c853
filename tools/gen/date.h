#pragma once
// Calendar dates as day numbers, with the Japanese public holidays that decide the
// extra race days of long weekends.

#include <string>

namespace zk::gen {

// A calendar date held as days since 1970-01-01 (proleptic Gregorian).
struct Date {
  int days = 0;

  static Date FromYmd(int y, int m, int d);
  // Parses "YYYYMMDD"; returns false on a malformed or impossible date.
  static bool Parse(const std::string& text, Date& out);

  int Year() const;
  int Month() const;
  int Day() const;
  void Ymd(int& y, int& m, int& d) const;
  // 0 = Sunday … 6 = Saturday.
  int Weekday() const { return ((days % 7) + 11) % 7; }
  bool IsSaturday() const { return Weekday() == 6; }
  bool IsSunday() const { return Weekday() == 0; }

  std::string Text() const;  // YYYYMMDD

  Date operator+(int n) const { return Date{days + n}; }
  Date operator-(int n) const { return Date{days - n}; }
  int operator-(Date o) const { return days - o.days; }
  auto operator<=>(const Date&) const = default;
};

// True for a national holiday of Japan (fixed days, the Monday holidays, the equinoxes,
// substitute holidays and days between two holidays), as the law stands since 2000.
bool IsHoliday(Date d);

}  // namespace zk::gen
