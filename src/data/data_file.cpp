#include "data/data_file.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/sn_types.h"
#include "data/data_warnings.h"
#include "plan/item_source.h"
#include "run/number_forms.h"
#include "run/number_syntax.h"
#include "run/run_stopped.h"
#include "run/text_width.h"
#include "run/sizes.h"

namespace {

constexpr int kNameWidth = 12;
constexpr char kCorrectDataFile[] = "  PLEASE CORRECT IN .DAT INPUT FILE";

size_t at(int index) { return static_cast<size_t>(index); }

// The first item that is not empty; the reader ends the run when the file
// runs out first.
std::string firstNonEmptyText(ItemSource& reader) {
  std::string text;
  do {
    text = reader.readText();
  } while (text.empty());
  return text;
}

// Comment lines and empty lines before the count read as 0 and are passed
// over; the ideal value right after it may well be 0.
ItemSource::NumberItem readCountItem(ItemSource& reader) {
  ItemSource::NumberItem count;
  do {
    count = reader.readNumberItem();
  } while (count.value == 0);
  return count;
}

bool isObservationCount(float count) {
  return count >= 1 && count <= kMaxObservations && count == std::floor(count);
}

// The values are read for j = 1 to NOBS and the averages divide by NOBS,
// so a count that is not whole, or that the table of values cannot hold,
// is refused before any value is read.
int16_t checkedObservationCount(float count) {
  if (isObservationCount(count))
    return static_cast<int16_t>(count);
  // A count beyond single precision has no number text to show.
  const std::string first =
      std::isfinite(count)
          ? " NUMBER OF OBSERVATIONS PER EXPT =" + plainNumberText(count)
          : std::string(" NUMBER OF OBSERVATIONS PER EXPT IS TOO LARGE FOR "
                        "THIS PROGRAM");
  stopRun({first,
           "  ONLY A WHOLE NUMBER FROM 1 TO 10 IS ALLOWED WITH THIS PROGRAM",
           kCorrectDataFile});
}

// The seconds of a clock text hh:mm:ss, 0 to 59.
int clockSeconds(const std::string& time) {
  if (time.size() < 2) return 0;
  int seconds = 0;
  for (size_t k = time.size() - 2; k < time.size(); ++k) {
    if (time[k] < '0' || time[k] > '9') return 0;
    seconds = seconds * 10 + (time[k] - '0');
  }
  return seconds;
}

// The items that are not empty, up to the end of the file or as many as
// the warning counts: a stream that never ends must not hold the run.
void recordItemsLeft(ItemSource& reader, DataWarningRecorder& recorder) {
  while (!reader.atEnd()) {
    if (recorder.unusedCountFull()) {
      recorder.unusedCut();
      return;
    }
    const std::string text = reader.readText();
    if (!text.empty()) recorder.unused(text, reader.lineNumber());
  }
}

// The values of experiment i: read, checked and stored; `read` counts them.
void readExperiment(ItemSource& reader, int i, MeasuredData& data,
                    DataWarningRecorder& recorder, MeasurementsRead& read) {
  const int16_t expt = static_cast<int16_t>(i);
  read.experiments = i;
  read.lastValues = 0;
  for (int j = 1; j <= data.NOBS; ++j) {
    const ItemSource::NumberItem item = reader.readNumberItem();
    recorder.value(item, true);
    const float y = item.value;
    const float stored = std::fabs(data.YIDEAL - y);
    // An infinity would run through every later table; the deviation from
    // a huge ideal value can overflow even when the value itself fits.
    if (!std::isfinite(y) || !std::isfinite(stored))
      stopRun({"  MEASURED VALUE FOR EXPT #" + plainNumberText(expt) +
                   " , OBSERVATION #" +
                   plainNumberText(static_cast<int16_t>(j)) +
                   " IS TOO LARGE FOR THIS PROGRAM",
               kCorrectDataFile});
    if (y >= data.YMAX) data.YMAX = y;
    if (y < data.YMIN) data.YMIN = y;
    data.measured[at(i)][at(j)] = y;
    data.TCVALUE[at(i)][at(j)] = stored;
    read.lastValues = j;
  }
}

void readAllMeasurements(ItemSource& reader, const RunOptions& options,
                         MeasuredData& data, MeasurementsRead& read) {
  DataWarningRecorder recorder(options.datFileName);
  const ItemSource::NumberItem count = readCountItem(reader);
  data.NOBS = checkedObservationCount(count.value);
  read.countRead = true;
  recorder.count(count);
  const ItemSource::NumberItem ideal = reader.readNumberItem();
  recorder.value(ideal, false);
  data.YIDEALFILE = ideal.value;
  if (!std::isfinite(data.YIDEALFILE))
    stopRun({"  IDEAL VALUE IS TOO LARGE FOR THIS PROGRAM", kCorrectDataFile});
  read.idealRead = true;
  data.YIDEAL = snTypeRow(options.snType).fromIdeal ? data.YIDEALFILE : 0.0f;

  data.YMAX = -1e15f;
  data.YMIN = 1e15f;
  for (int i = 1; i <= kExperiments; ++i)
    readExperiment(reader, i, data, recorder, read);

  // A decimal comma, for one, splits every reading in two and leaves half
  // of them here, and a word reads as 0; the tables cannot show that, so
  // say it.
  recordItemsLeft(reader, recorder);
  read.warnings = recorder.finish(data.NOBS);
}

}  // namespace

void readDataHeader(ItemSource& reader, MeasuredData& data) {
  const std::string name = firstNonEmptyText(reader);
  setDataHeader(name, firstNonEmptyText(reader), data);
}

bool beginsLikeDataFile(ItemSource& reader) {
  const auto isNumber = [](const std::string& text) {
    const std::optional<NumberScan> scan = scanNumber(text);
    return scan && scan->length == text.size();
  };
  std::vector<std::string> items;
  try {
    while (items.size() < 4) {
      if (reader.atEnd()) return false;
      std::string text = reader.readText();
      if (items.size() < 2 && text.empty()) continue;
      items.push_back(std::move(text));
    }
  } catch (const RunStopped&) {
    return false;
  }
  if (isNumber(items[0]) || isNumber(items[1]) || !isNumber(items[2]) ||
      !isNumber(items[3]))
    return false;
  const double count = scanNumber(items[2])->value;
  return count >= 1 && count <= kMaxObservations &&
         count == std::floor(count);
}

void setDataHeader(const std::string& fullName, const std::string& units,
                   MeasuredData& data) {
  const std::string name = leftChars(fullName, kNameWidth);
  // Half a blank goes to the even count: "SHRINKAGE" gets two in front.
  const int lead =
      static_cast<int>(std::nearbyint((kNameWidth - textWidth(name)) / 2.0));
  data.QCNAME = fitWidth(std::string(at(lead), ' ') + name, kNameWidth);
  data.QCUNITS = fitWidth(" " + units, kNameWidth);
}

double timeSeed(const std::string& firstTime, const std::string& againTime) {
  const int seconds = clockSeconds(firstTime);
  const int sign = seconds % 10 < 5 ? 1 : -1;
  const int again = clockSeconds(againTime);
  return static_cast<double>(again * again * sign);
}

std::vector<DataWarning> scanDataWarnings(ItemSource& reader,
                                          const std::string& fileName) {
  DataWarningRecorder recorder(fileName);
  try {
    MeasuredData header;
    readDataHeader(reader, header);
    const ItemSource::NumberItem count = readCountItem(reader);
    if (!isObservationCount(count.value)) return {};
    recorder.count(count);
    const ItemSource::NumberItem ideal = reader.readNumberItem();
    if (!std::isfinite(ideal.value)) return {};
    recorder.value(ideal, false);
    const int observations = static_cast<int>(count.value);
    for (int k = 0; k < kExperiments * observations; ++k) {
      const ItemSource::NumberItem item = reader.readNumberItem();
      // The reading stops there; its own message says why.
      if (!std::isfinite(item.value)) return {};
      recorder.value(item, true);
    }
    recordItemsLeft(reader, recorder);
    return recorder.finish(observations);
  } catch (const RunStopped&) {
    return {};
  }
}

MeasurementsRead readMeasurements(ItemSource& reader, const RunOptions& options,
                                  MeasuredData& data) {
  MeasurementsRead read;
  try {
    readAllMeasurements(reader, options, data, read);
  } catch (RunStopped& stop) {
    read.stop = std::move(stop);
  }
  return read;
}

std::optional<DataInconsistency> checkDataConsistency(
    SnType snType, const MeasuredData& data) {
  const float YMAX = data.YMAX;
  const float YMIN = data.YMIN;
  const float YIDEAL = data.YIDEAL;
  const DataConsistency found =
      snTypeRow(snType).consistency(YMIN, YMAX, YIDEAL);
  if (found == DataConsistency::kConsistent) return std::nullopt;
  const bool ruleB = found == DataConsistency::kAllAtIdeal;
  std::string range = " YMAX = " + printedNumberText(YMAX) + " , YMIN = " +
                      printedNumberText(YMIN);
  if (ruleB) range += "  AND  YIDEAL = " + printedNumberText(YIDEAL);
  return DataInconsistency{
      ruleB,
      {"  WARNING -- DATA INCONSISTENT -- ABORTING ",
       "  PROBABLY YOU HAVE GIVEN THE WRONG CHOICE OF S/N", range}};
}
