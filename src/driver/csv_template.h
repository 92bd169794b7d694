#ifndef L9STATIC_DRIVER_CSV_TEMPLATE_H_
#define L9STATIC_DRIVER_CSV_TEMPLATE_H_

struct BatchPlatform;
struct BatchRequest;

// --csv-template N NAME: reads the parameter file of the request's one
// experiment (with --noise-plan where it offers the choice) and writes its
// run sheet NAME.CSV beside it, with N observation columns and the
// request's delimiter. Never overwrites a file. Returns the exit status: 0
// written; the parameter file's own stop; 2 when N is not a multiple of the
// noise conditions, the file exists or cannot be written.
int writeCsvTemplate(const BatchRequest& request, BatchPlatform& platform);

#endif  // L9STATIC_DRIVER_CSV_TEMPLATE_H_
