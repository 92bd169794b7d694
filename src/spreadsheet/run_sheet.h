#ifndef L9STATIC_SPREADSHEET_RUN_SHEET_H_
#define L9STATIC_SPREADSHEET_RUN_SHEET_H_

#include <string>

#include "plan/experiment_plan.h"

// The run sheet of a plan: the table a spreadsheet opens, to be printed,
// filled in and read back as the experiment's data. UTF-8 with a byte-order
// mark and CR LF line ends; `delimiter` is ',' or ';' (the comma for the
// decimal comma's locales). The rows above the header with empty values
// (Characteristic, Units, Ideal value), an empty row, the header (Run, each
// factor's letter and name, the observation headings) and runs 1 to 9 in
// order with their level names and `observations` empty cells.
//
// The observation headings are 1, 2, ... without noise conditions; with
// them, "N1 rep 1", "N1 rep 2", ..., "N2 rep 1", ...: the repetitions of
// each noise condition in turn, as the data file takes them.
// `observations` is a multiple of the plan's noise conditions.
std::string runSheetText(const ExperimentPlan& plan, int observations,
                         char delimiter);

#endif  // L9STATIC_SPREADSHEET_RUN_SHEET_H_
