#pragma once
#include <string>

#include "platform/Export.h"

// The residential weighting library: the controller's thermostat weighting
// and its run-ID and TechID parsing for an outside caller. Each export takes
// one path and gives the called routine's result; nothing is kept between
// calls and no exception leaves an export (an exception gives false). The
// library also exports CMeasureList (controller/identifiers/MeasureList.h).
//
// The thermostat weights table "Tresk08_ResTstatWtg.csv" is read from the
// library's own folder.

// Does nothing: always false.
TRESK_EXPORT bool Weskor_WeightRun(std::string path);
// True when the file title of path is a TechID with its prefix.
TRESK_EXPORT bool Weskor_ParseTechID(std::string path);
// True when the name of the folder holding path is a run ID of a listed measure.
TRESK_EXPORT bool Weskor_ParseRunID(std::string path);
// Writes the blended copy of an hourly result file as <folder><title>-Wghted.
TRESK_EXPORT bool Weskor_ReadCSVFileWriteNewWeightedCSVF(std::string path);
// True when the names of the five thermostat variants of path can be formed.
TRESK_EXPORT bool Weskor_Find5TstatFiles(std::string path);
// Weights the combined output files of five variants into path (a "tWt"
// file), logging to "WeskorErrorLog.txt" (appended) in its folder.
TRESK_EXPORT bool Weskor_Weight5TstatFiles(std::string path);
// Weights the two-meter hourly files of five variants into the weighted
// run's hourly file, from the hourly or annual file path of any variant.
TRESK_EXPORT bool Weskor_Weight5Tstat2MeterFiles(std::string path);
