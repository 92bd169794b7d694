#include "plan/parameter_file.h"

#include "plan/item_reader.h"
#include "report/console_channel.h"

ParameterFileOutcome readParameterFile(ItemReader& reader, bool seeMode,
                                       ConsoleChannel& screen) {
  (void)seeMode;
  (void)screen;
  ExperimentPlan plan;
  plan.experimentTitle = reader.readText();
  return plan;
}
