#pragma once
// The runners' training for the race card, from one of two sources: the data service's hill
// workouts (HC records, one file per training day) as a line for the week before the runner's
// previous race and one for the week before this race; and the second service's race-card
// file (results file when no card is there): training mark, the evaluation of the latest
// workout, the strongest training phrase, and the card records the training view lays out.

#include <string>
#include <string_view>

namespace zk {

// Code of a training phrase (6 bytes, three full-width characters): 0 "　　　" .. 15 "叩一杯",
// higher is stronger; 99 for a phrase outside the list.
int TrainingPhraseCode(std::string_view phrase);

// A workout's phrase as the list writes it: "馬ナリ" read as "馬なり", "強目" as "強め", a
// blank middle or end closed up, padded with full-width blanks to 6 bytes.
std::string NormalisedTrainingPhrase(std::string_view phrase);

// The nearest hill-training file strictly before date, at most 7 days back and not before
// lowerBound (YYYYMMDD); false (path and fileDate empty) when there is none.
bool FindHillTrainingFile(std::string_view date, std::string_view lowerBound, std::string& path,
                          std::string& fileDate);

// The hill-training line of one horse over the files from fromDate (exclusive) back to
// lowerBound: the fastest workout ("MM/DD hh:mm 美浦坂路  52.5  38.1  25.0  12.3") and the
// number of workouts ("　３本"); empty when there is none.
std::string RunnerHillTraining(std::string_view fromDate, std::string_view lowerBound, std::string_view horseId);

// TrainingLinesLast and TrainingLinesThisWeek of every runner; sets HillTrainingLoaded.
void LoadHillTraining();

// TrainingRank, TrainingPhrase, TrainingMark and CardTrainingRecords from the second service's
// card file of the race day, else of the day before, else its results file. Records are
// matched by race (date, racecourse, race number) and horse number; CardTrainingRecords holds
// one 743-byte record per runner in row order (blanks for a runner without one).
void LoadCardTraining();

// LoadHillTraining when the hill source is chosen and its lines are not loaded yet; then
// LoadCardTraining.
void LoadTraining();

}  // namespace zk
