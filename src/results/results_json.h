#ifndef L9STATIC_RESULTS_RESULTS_JSON_H_
#define L9STATIC_RESULTS_RESULTS_JSON_H_

#include <string>

#include "results/run_results.h"

// The results as one JSON document, version 1 of the format that
// docs/results.schema.json describes. Numbers are the single-precision
// values of the run, each the shortest decimal that reads back to the same
// float; a value that is not finite is null. Texts are UTF-8, invalid bytes
// replaced by U+FFFD, control characters (DEL and C1 too) as \u escapes.
// `indent` < 0 puts the document on one line; the text
// ends with a newline either way.
std::string resultsJsonText(const RunResults& results, int indent = 2);

// "completed", "stopped" or "ended".
const char* statusName(RunStatus status);

// "none", "L4", "L9" or "factorial".
const char* noisePlanName(NoisePlan plan);

#endif  // L9STATIC_RESULTS_RESULTS_JSON_H_
