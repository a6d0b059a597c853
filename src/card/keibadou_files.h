#pragma once
// The second data service's day files: predicted odds, race card with training, results with
// training and runner comments. The user downloads them as LHA archives into folders of his
// choice (settings); the first time a day's file is needed its entry is taken out of the
// archive into Core.KeibadouFolder/YYYY/T/T{date}.dat (T: J, B2, A2, MB; LB for the comments
// after a race). Record layouts: core/record_layouts.h (layout::Keibadou…).
//
// Each import returns the day file's path whether or not the file exists afterwards (empty for
// a date that is not eight digits); callers test its existence. A day file already there is
// used as it is. An archive is looked for in its folder or one direct subfolder of it; none
// found is no error. Only the archive's identifying entry (and, for comments, the race card
// entry) is decoded and extracted, under that fixed name, into a private temporary folder; the
// other entries are passed over undecoded. An archive that is damaged, is no LHA archive, does
// not hold that entry among its first entries, or whose header gives an entry taken out more
// bytes than its day's records can fill (one record per runner, or per race for the odds, of 12
// races at each of the service's 10 racecourses on two days) is reported in the message box and
// skipped whole: nothing of it is copied.

#include <string>
#include <string_view>

namespace zk {

// The day file of kind prefix ("J", "B2", "A2", "MB", "LB") for date YYYYMMDD.
std::string KeibadouDayFile(std::string_view prefix, std::string_view date);

// Predicted odds "J{yymmdd}.lzh" (entry kol_ods.kd2) -> J file.
std::string ImportOddsArchive(std::string_view date);
// Race card "bz", "hz", then (not for previousDay) "bb", "hb" + yymmdd + ".lzh" (kol_den2.kd2)
// -> B2 file.
std::string ImportCardArchive(std::string_view date, bool previousDay);
// Results "ab{yymmdd}.lzh" (kol_sei2.kd2) -> A2 file.
std::string ImportResultArchive(std::string_view date);
// Comments before the race "mb{yymmdd}.lzh" (kol_com1.kd2) -> MB file; a kol_den2.kd2 of the
// same archive also becomes (or replaces) the B2 file of the date.
std::string ImportCommentArchive(std::string_view date);

// Comments after the race "lb{yymmdd}.lzh" (kol_com1.kd2, its first entry) -> LB file; empty when
// the archive was there but unusable (the user was told).
std::string ImportResultCommentArchive(std::string_view date);

}  // namespace zk
