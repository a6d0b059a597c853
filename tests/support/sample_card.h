/*
 * FillSampleCard resets the card and fills runners 1 to `runners`, calling FillSamplePastRun for
 * each runner's runs 1 to 5, except that the last runner gets runs 1 and 2 only. It must run
 * first, because the other two functions read RunnerCount, ScratchCode and the past runs it
 * leaves. SamplePrediction builds a PredictionView from the card and also writes the program's
 * marks and best runs into that card. FillSampleEngineResults calls SamplePrediction and copies
 * its values into Predict.Best, ranked with the card's scratch codes, then adds per-run indices
 * for each past run whose course name is set.
 */
#pragma once
// A loaded race card filled by hand, as the race loader and the prediction would leave it:
// runners with names, people, weights, odds, training and five past runs each, and the
// prediction's values. Tests change the fields their cases are about; the benchmark and the
// snapshots paint it whole.

#include <algorithm>
#include <array>
#include <string>

#include "card/card_state.h"
#include "cardview/card_painter.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/predict_state.h"

namespace zk::testing {

// Fills runner n's past run k.
inline void FillSamplePastRun(CardState& c, int n, int k) {
  // The place cycles through 1 to 12. For example, runner 1, run 1 gives (1+1)%12+1 = 3, and
  // runner 11, run 1 gives 1, a winner.
  const int place = (n + k) % 12 + 1;
  c.PastRunCourseNames[n][k] = J(k % 2 ? "東京" : "中山");
  c.PastRunCourseCodes[n][k] = k % 2 ? "05" : "06";
  // Dates run back from the newest run: k=1 gives "20240502", k=2 gives "20240412", k=3 gives
  // "20240304", and k=5 gives "20240106".
  c.PastRunDates[n][k] = "20240" + std::to_string(6 - k) + (k == 2 ? "12" : "0" + std::to_string(k + 1));
  // The key extends the date with the course code and digits from k, ending in the race number
  // "11". For runner n, run 1: "20240502" + "05" + "01" + "03" + "11".
  c.PastRunKeys[n][k] = c.PastRunDates[n][k] + c.PastRunCourseCodes[n][k] + "0" + std::to_string(k) + "0" +
                        std::to_string(k + 2) + "11";
  c.PastRunRaceNumbers[n][k] = "11";
  c.PastRunShortNames[n][k] = J("ダービ");
  c.PastRunClassTexts[n][k] = k == 3 ? J("ＧⅠ") : std::string(" 500");
  c.PastRunSurfaces[n][k] = J(k == 4 ? "ダ" : "芝");
  c.PastRunGoings[n][k] = J(k == 2 ? "稍" : "良");
  c.PastRunDistances[n][k] = 1200 + 200 * k;
  c.PastRunFieldSizes[n][k] = "16";
  c.PastRunHorseNumbers[n][k] = "0" + std::to_string(k + 2);
  c.PastRunPopularities[n][k] = "0" + std::to_string(k);
  // The place padded to two digits, e.g. 3 gives "03" and 12 gives "12".
  const std::string two = (place < 10 ? "0" : "") + std::to_string(place);
  c.PastRunFinishes[n][k] = two;
  c.PastRunArrivals[n][k] = two;
  // Only places 1 and 2 get their own colours; every other place is painted plain.
  c.PastRunColours[n][k] = place == 1 ? kPastRunWinnerColour : place == 2 ? kPastRunSecondColour : kPastRunPlainColour;
  c.PastRunMargins[n][k] = "0.3";
  c.PastRunWeightJockeys[n][k] = J("５７武豊");
  c.PastRunBodyWeights[n][k] = "480";
  c.PastRunTimes[n][k] = "1345";
  c.PastRunLast3F[n][k] = "342";
  c.PastRunCorners[n][k] = " 3 3 2 1";
  c.PastRunRacePaces[n][k] = J("Ｍ");
  c.PastRunOwnPaces[n][k] = J("Ｓ");
  c.PastRunOpponents[n][k] = J("ライバルホース");
  c.PastRunBlinkers[n][k] = k == 1 ? "1" : "0";
}

// A final card of `runners` runners, drawn, with a horse record for every runner.
inline void FillSampleCard(CardState& c, int runners) {
  // Reset first, so no runner or field from an earlier test's card remains.
  c.Reset();
  c.CardLoaded = 1;
  c.CardKind = 1;
  c.RunnerCount = runners;
  c.RaceShortName = J("日本ダービー");
  // Prizes for places 1 to 5 by integer division: 2000000, 1000000, 666666, 500000, 400000.
  for (int i = 1; i <= 5; ++i) c.RacePrizesWithAdded[i] = 2000000 / i;
  static const char* const kNames[] = {"ドウデュース", "イクイノックス", "リバティアイランド", "タイトルホルダー",
                                       "スターズオンアース", "ジャスティンパレス", "ダノンベルーガ",
                                       "シャフリヤール", "ヴェラアズール", "ジェラルディーナ"};
  static const char* const kJockeys[] = {"武豊", "ルメール", "川田将雅", "横山和生", "Ｍデムーロ", "坂井瑠星"};
  static const char* const kTrainers[] = {"友道康夫", "木村哲也", "中内田充", "栗田徹", "高柳瑞樹", "杉山晴紀"};
  for (int n = 1; n <= runners; ++n) {
    c.RunnerEntryIndex[n] = n;
    // Two runners per bracket, capped at 8. Runners 1 and 2 get bracket 1, 15 and 16 get bracket
    // 8, and 17 and 18 are also held at 8.
    c.RunnerBrackets[n] = static_cast<std::uint8_t>(std::min(8, (n + 1) / 2));
    // Ten names cycle, so runner 11 repeats runner 1's name.
    c.RunnerNames[n] = J(kNames[(n - 1) % 10]) + J("　　");
    c.RunnerSexAge[n] = J(n % 5 == 0 ? "ｾﾝ５" : "牡３");
    c.SireNames[n] = J(n % 3 == 0 ? "Deep Impact" : "ハーツクライ");
    c.OriginMark1[n] = n % 7 == 0 ? J("（外）") : "";
    c.RunnerJockeyNames[n] = J(kJockeys[(n - 1) % 6]);
    c.RunnerJockeyBases[n] = J(n % 2 ? "栗東" : "美浦");
    c.RunnerWeights[n] = n % 4 == 0 ? "55.5" : "57";
    c.RunnerBlinkers[n] = n % 6 == 0 ? "1" : "0";
    c.RunnerStyles[n] = J(n % 5 == 1 ? "逃" : n % 5 == 2 ? "先" : n % 5 == 3 ? "差" : "追");
    c.RunnerFrontExperience[n] = J(n == 3 ? "先" : "　");
    c.RunnerTrainerNames[n] = J(kTrainers[(n - 1) % 6]);
    c.RunnerTrainerBases[n] = J(n % 2 ? "栗東" : "美浦");
    c.RunnerRestTexts[n] = J(n % 3 == 0 ? "中３週" : n % 3 == 1 ? "２ヶ月半" : "１０ヶ月");
    c.RestMonths[n] = n % 3 == 0 ? 0 : 2;
    c.RestWeeks[n] = n % 3 == 0 ? 3 : 0;
    c.RunnerRecordAll[n] = " 3. 2. 1.  4";
    c.RunnerRecordTurfGood[n] = " 3. 1. 0.  2";
    c.TopTwoRateText[n] = "50";
    c.RunnerHorseRecordOffsets[n] = -1;
    // Every third runner is the " 3.5" favourite; the others get 10+n, e.g. runner 1 gets "11.4".
    c.WinOddsText[n] = n % 3 == 0 ? " 3.5" : std::to_string(10 + n) + ".4";
    // Popularities 1 to 9 are full-width digits, and 10 and above stay half-width.
    c.PopularityText[n] = n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n);
    c.PlaceOddsText[n] = J("1.2～1.8");
    c.BodyWeightText[n] = n % 4 == 0 ? "476(---)" : J("480(＋2)");
    c.TrainingRank[n] = J(n % 4 == 0 ? "　" : "Ａ");
    c.TrainingPhrase[n] = J(n % 2 ? "馬なり" : "強め　");
    for (int k = 1; k <= 5; ++k) {
      // The runs this skips stay empty, and FillSampleEngineResults uses that emptiness to give
      // this runner no indices for runs 3 to 5.
      if (n == runners && k > 2) continue;  // a young runner: two runs only
      FillSamplePastRun(c, n, k);
    }
    c.UserComments[n] = J("先行力があり、直線でも粘り強い。距離延長は歓迎で、今回は勝負気配が漂う。");
    c.UserMarks[n] = n == 2 ? J("◎") : "";
  }
  // Scratch code 1 goes to runner 5, or to the last runner when there are fewer than five. It
  // reaches RankValues through the engine's scratch array.
  c.ScratchCode[std::min(runners, 5)] = 1;
}

// The sample prediction of the card: the pages' view of it, and the program's marks and best
// runs written to their home in the card state.
inline PredictionView SamplePrediction(CardState& c) {
  PredictionView p;
  p.indicesComputed = true;
  p.fromCache = true;
  p.userMarksPresent = true;
  static const char* const kMarks[] = {"◎", "○", "▲", "△", "△", "×", "注"};
  for (int n = 1; n <= c.RunnerCount; ++n) {
    p.power[n] = 480 + 7 * n;
    p.closing[n] = 620 - 9 * n;
    // Runner 4 has a speed of 0, so the pages meet a runner without that index.
    p.speed[n] = n == 4 ? 0 : 650 - 11 * n;
    p.bestSpeed[n] = 700 - 10 * n;
    p.early[n] = 95 + n;
    // Each rank is simply the runner's number.
    p.powerRank[n] = p.closingRank[n] = p.speedRank[n] = p.bestSpeedRank[n] = p.earlyRank[n] = n;
    p.speedFallback[n] = 512;
    // Runners 1 to 7 take the marks in kMarks order; runners beyond 7 are left unmarked.
    c.ProgramMarks[n] = n <= 7 ? J(kMarks[n - 1]) : "";
    // The value n % 5 gives 0 for runners 5 and 10.
    c.BestRunNumber[n] = n % 5;
    c.BestRunBodyWeight[n] = 482;
  }
  // The "second" values are taken from runner 2's.
  p.closingSecond = p.closing[2];
  p.speedSecond = p.speed[2];
  p.bestSpeedSecond = p.bestSpeed[2];
  p.earlySecond = p.early[2];
  p.confidence = 90;
  p.columnMode = 1;
  return p;
}

// The engine's state as a computation would leave it for the sample card: the values of
// SamplePrediction, ranked by value.
inline void FillSampleEngineResults(CardState& c) {
  // SamplePrediction also writes ProgramMarks, BestRunNumber and BestRunBodyWeight into c, so
  // those card fields are set from here on.
  const PredictionView v = SamplePrediction(c);
  Predict.IndicesComputed = Predict.PredictionFromCache = Predict.UserMarksPresent = true;
  Predict.ReferenceRateText = Predict.CentralReferenceRateText = "100";
  // The last two sources are the card's own arrays, filled by the SamplePrediction call above.
  const std::pair<Best, const PerRunner<int>*> kinds[] = {
      {Best::Power, &v.power},         {Best::CardClosing, &v.closing},       {Best::CardSpeed, &v.speed},
      {Best::BestSpeed, &v.bestSpeed}, {Best::CardEarly, &v.early},           {Best::SpeedFallback, &v.speedFallback},
      {Best::EarlyFallback, &v.earlyFallback}, {Best::BestRunNumber, &c.BestRunNumber},
      {Best::BestRunBodyWeight, &c.BestRunBodyWeight}};
  // The card is indexed from 1, the engine from 0, so runner n goes to slot n-1 here and in every
  // copy below.
  std::array<int, kEngineRunners> scratch{};
  for (int n = 1; n <= c.RunnerCount; ++n) scratch[n - 1] = c.ScratchCode[n];
  for (const auto& [kind, values] : kinds) {
    for (int n = 1; n <= c.RunnerCount; ++n) Predict.Best.V(kind)[n - 1] = (*values)[n];
    // Ranking takes the scratch codes into account, and the order is then built from those ranks
    // with the values passed alongside.
    Predict.Best.Rank(kind) = RankValues(Predict.Best.V(kind), scratch, c.RunnerCount);
    Predict.Best.Order(kind) = OrderByRank(Predict.Best.Rank(kind), c.RunnerCount, {&Predict.Best.V(kind)});
  }
  // Per-run indices of every run the runner has (the index page and its graph), and the
  // overall figure.
  static const char* const kGrades[] = {"Ａ", "Ｂ", "Ｃ"};
  for (int n = 1; n <= c.RunnerCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    // For example, runner 4 gets 470 + 92 % 90 = 472.
    Predict.Best.V(Best::HeadToHead)[i] = 470 + (n * 23) % 90;
    for (int k = 1; k <= 5; ++k) {
      const auto run = static_cast<std::size_t>(k - 1);
      // Runs with no course name are runs this runner has not got.
      if (c.PastRunCourseNames[n][k].empty()) continue;
      Predict.Runs.closing[i][run] = 470 + (n * 7 + k * 13) % 90;
      // A speed of 0 whenever (n+k) is divisible by 7, e.g. runner 3's run 4.
      Predict.Runs.speed[i][run] = (n + k) % 7 == 0 ? 0 : 440 + (n * 11 + k * 17) % 110;
      // Run 4 of every runner has no early index.
      Predict.Runs.early[i][run] = k == 4 ? 0 : 400 + (n * 5 + k * 29) % 160;
      Predict.Runs.marks[i][run] = J(kGrades[(n + k) % 3]);
    }
  }
  for (int n = 1; n <= c.RunnerCount; ++n) Predict.Current.marks[n - 1] = c.ProgramMarks[n];
  // The first seven ranked places hold runners 1 to 7, matching the seven marks given above.
  for (int i = 0; i < 7; ++i) Predict.Current.ranked[i] = i + 1;
  Predict.Current.markedCount = 7;
  Predict.Current.confidence = v.confidence;
  Predict.Current.standout = {12, -1, 4, 3, 0, -1};
}

}  // namespace zk::testing
