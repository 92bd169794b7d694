#include "data/data_file.h"

#include "plan/item_reader.h"
#include "platform/clock.h"
#include "report/console_channel.h"
#include "report/report_files.h"

void readDataHeader(ItemReader& reader, MeasuredData& data) {
  (void)reader;
  (void)data;
}

double timeSeed(const Clock& clock) {
  (void)clock;
  return 0;
}

void readMeasurements(ItemReader& reader, const RunOptions& options,
                      const ExperimentPlan& plan, const LayoutTables& tables,
                      MeasuredData& data, ConsoleChannel& screen,
                      ReportFiles& reports) {
  (void)reader;
  (void)options;
  (void)plan;
  (void)tables;
  (void)data;
  (void)screen;
  (void)reports;
}

void checkDataConsistency(SnType snType, const MeasuredData& data,
                          ConsoleChannel& screen) {
  (void)snType;
  (void)data;
  (void)screen;
}
