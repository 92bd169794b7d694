#include "data/layout_tables.h"

#include "report/report_files.h"

LayoutTables setUpLayoutTables(const ExperimentPlan& plan) {
  (void)plan;
  return LayoutTables{};
}

void codedToLevels(LayoutTables& tables) { (void)tables; }

void writeLayoutHeaders(const ExperimentPlan& plan, const MeasuredData& data,
                        const LayoutTables& tables, ReportFiles& reports) {
  (void)plan;
  (void)data;
  (void)tables;
  (void)reports;
}

void writeTable42Row(const LayoutTables& tables, int i, ReportFiles& reports) {
  (void)tables;
  (void)i;
  (void)reports;
}

void writeTable43Rows(const ExperimentPlan& plan, const LayoutTables& tables,
                      int i, ReportFiles& reports) {
  (void)plan;
  (void)tables;
  (void)i;
  (void)reports;
}

void writeTable44Row(const MeasuredData& data, int i, ReportFiles& reports) {
  (void)data;
  (void)i;
  (void)reports;
}

void writeLayoutClosings(const ExperimentPlan& plan, ReportFiles& reports) {
  (void)plan;
  (void)reports;
}
